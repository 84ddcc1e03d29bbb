/*
 * Turns the player's contact with a lift end into the start or the end of a ride, using the ride
 * state kept on PlayerController.
 */
#include "game/dig/LiftTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/core/Const.h"
#include "game/player/PlayerController.h"

namespace bf::game {

void LiftTrigger::OnTriggerEnter(Collider& other) {
    PlayerController* pc = PlayerController::instance();
    if (!pc || !other.CompareTag(Const::PLAYER_TAG)) return;
    if (!pc->onLift && pc->liftState == LiftState::NONE) pc->TakeLift(goingUp, liftRef);
}

void LiftTrigger::OnTriggerExit(Collider& other) {
    PlayerController* pc = PlayerController::instance();
    if (!pc || !other.CompareTag(Const::PLAYER_TAG) || !pc->onLift) return;
    // Leaving the end one is riding away from does not end the ride.
    const bool ridingFromHere = goingUp ? pc->liftState == LiftState::UP : pc->liftState == LiftState::DOWN;
    // With goingUp set, leaving while the state is UP keeps the ride going; leaving in another
    // state, such as DOWN on arrival, clears it.
    if (!ridingFromHere) {
        pc->onLift = false;
        pc->liftState = LiftState::NONE;
    }
}

}  // namespace bf::game
