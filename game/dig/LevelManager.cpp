#include "game/dig/LevelManager.h"

namespace bf::game {

void LevelManager::Awake() {
    RegisterSingleton();
}

void LevelManager::Initialize() {
    // Stub: the behaviour arrives with this manager's own work.
}

void LevelManager::OnLoad(const LevelSaveData&) {
    // Stub: the behaviour arrives with this manager's own work.
}

void LevelManager::OnNewSave() {
    // Stub: the behaviour arrives with this manager's own work.
}

void LevelManager::OnGameStart() {
    // Stub: the behaviour arrives with this manager's own work.
}

}  // namespace bf::game
