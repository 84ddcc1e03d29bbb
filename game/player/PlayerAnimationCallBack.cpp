/*
 * Passes the mining clip's end event on to PlayerController::EndMining; other event names are
 * ignored.
 */
#include "game/player/PlayerAnimationCallBack.h"

#include "game/player/PlayerController.h"

namespace bf::game {

void PlayerAnimationCallBack::EndMining() {
    if (PlayerController* pc = PlayerController::instance()) pc->EndMining();
}

void PlayerAnimationCallBack::OnAnimationEvent(std::string_view name) {
    if (name == END_MINING_EVENT) EndMining();
}

}  // namespace bf::game
