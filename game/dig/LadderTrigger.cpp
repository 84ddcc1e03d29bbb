#include "game/dig/LadderTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/ui/FloatingJoystick.h"
#include "game/core/Const.h"
#include "game/player/PlayerController.h"

namespace bf::game {

void LadderTrigger::Initialize() {
    controllerRef = PlayerController::instance();
}

void LadderTrigger::OnTriggerEnter(Collider& other) {
    if (!controllerRef || !other.CompareTag(Const::PLAYER_TAG)) return;
    if (!controllerRef->onLadder && !controllerRef->hitDirt) controllerRef->OnEnterLadder(ladderRef, goingUp);
}

void LadderTrigger::OnTriggerStay(Collider& other) {
    if (!controllerRef || !other.CompareTag(Const::PLAYER_TAG)) return;
    const float vertical = controllerRef->joyStick ? controllerRef->joyStick->Vertical() : 0.0f;
    if (controllerRef->moving && vertical > 0 && !controllerRef->onLadder) {
        controllerRef->onDirt = false;
        controllerRef->OnEnterLadder(ladderRef, goingUp);
    }
}

}  // namespace bf::game
