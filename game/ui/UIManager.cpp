#include "game/ui/UIManager.h"

namespace bf::game {

void UIManager::Awake() {
    RegisterSingleton();
}

void UIManager::Initialize() {
    // Stub: the behaviour arrives with this manager's own work.
}

void UIManager::OnLoad(const SaveData&) {
    // Stub: the behaviour arrives with this manager's own work.
}

void UIManager::ToggleLoadingScren(bool) {
    // Stub: the behaviour arrives with this manager's own work.
}

}  // namespace bf::game
