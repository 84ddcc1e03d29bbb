#include "game/player/PlayerController.h"

namespace bf::game {

void PlayerController::Awake() {
    RegisterSingleton();
}

void PlayerController::Initialize() {
    // Stub: the behaviour arrives with this manager's own work.
}

void PlayerController::OnLoad(const PlayerSaveData&) {
    // Stub: the behaviour arrives with this manager's own work.
}

void PlayerController::OnNewSave() {
    // Stub: the behaviour arrives with this manager's own work.
}

}  // namespace bf::game
