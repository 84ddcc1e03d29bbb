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

void UIManager::ShowFloatingText(const std::string&, const Vec3&, float, float, float) {
    // Stub: the behaviour arrives with this manager's own work.
}

void UIManager::SpawnAIName(AINavMesh*) {
    // Stub: the behaviour arrives with this manager's own work.
}

void UIManager::ToggleLoadingScren(bool) {
    // Stub: the behaviour arrives with this manager's own work.
}

}  // namespace bf::game
