/*
 * Passes the player's entry to and exit from a trigger on to the pet shop checkpoint, ignoring
 * colliders without the player tag and doing nothing when no checkpoint is set.
 */
#include "game/pets/PetShopCollider.h"

#include "engine/physics/Collider.h"
#include "game/checkpoints/SubmissionCheckPoint.h"
#include "game/core/Const.h"

namespace bf::game {

void PetShopCollider::OnTriggerEnter(Collider& other) {
    if (petShopCheckPointRef && other.CompareTag(Const::PLAYER_TAG)) petShopCheckPointRef->OnEnterPetShop();
}

void PetShopCollider::OnTriggerExit(Collider& other) {
    if (petShopCheckPointRef && other.CompareTag(Const::PLAYER_TAG)) petShopCheckPointRef->OnExitPetShop();
}

}  // namespace bf::game
