/*
 * Decides when the player character begins to climb from one end of a ladder. Initialize has to
 * find the controller first, since both trigger callbacks do nothing without it.
 */
#include "game/dig/LadderTrigger.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/ui/FloatingJoystick.h"
#include "game/core/Const.h"
#include "game/dig/Ladder.h"
#include "game/player/PlayerController.h"

namespace bf::game {

namespace {
// A walk along the wall past the ladder is no step onto it: the stick pushes more across the
// rungs than towards or away from them.
bool PushedAlongTheWall(const PlayerController& pc, const Ladder* ladder) {
    if (!pc.joyStick || !ladder) return false;
    // The stick is laid flat on the ground plane, x to x and vertical to z, to compare it with the
    // ladder's axes. For an unrotated ladder, a push of (0.8, 0.3) counts as along the wall; (0.3,
    // 0.8) does not.
    const Vec3 push(pc.joyStick->Horizontal(), 0.0f, pc.joyStick->Vertical());
    const Transform* t = ladder->transform();
    return std::abs(glm::dot(push, t->right())) > std::abs(glm::dot(push, t->forward()));
}
}  // namespace

void LadderTrigger::Initialize() {
    controllerRef = PlayerController::instance();
}

void LadderTrigger::OnTriggerEnter(Collider& other) {
    if (!controllerRef || !other.CompareTag(Const::PLAYER_TAG)) return;
    if (controllerRef->onLadder || controllerRef->hitDirt || PushedAlongTheWall(*controllerRef, ladderRef))
        return;
    controllerRef->OnEnterLadder(ladderRef, goingUp);
}

void LadderTrigger::OnTriggerStay(Collider& other) {
    if (!controllerRef || !other.CompareTag(Const::PLAYER_TAG)) return;
    const float vertical = controllerRef->joyStick ? controllerRef->joyStick->Vertical() : 0.0f;
    // Gives a character whose entry was refused another chance while still inside. The onLadder
    // test keeps a climb from being started again on later calls.
    if (controllerRef->moving && vertical > 0 && !controllerRef->onLadder &&
        !PushedAlongTheWall(*controllerRef, ladderRef)) {
        controllerRef->onDirt = false;
        controllerRef->OnEnterLadder(ladderRef, goingUp);
    }
}

}  // namespace bf::game
