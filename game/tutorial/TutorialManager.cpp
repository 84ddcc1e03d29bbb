#include "game/tutorial/TutorialManager.h"

namespace bf::game {

void TutorialManager::Awake() {
    RegisterSingleton();
}

void TutorialManager::Initialize() {
    // Stub: the behaviour arrives with this manager's own work.
}

void TutorialManager::OnLoad(const TutorialSaveData&) {
    // Stub: the behaviour arrives with this manager's own work.
}

void TutorialManager::DoStep1() {
    // Stub: the behaviour arrives with this manager's own work.
}

Routine TutorialManager::WaitHitDirt(bool) {
    // Stub: the behaviour arrives with this manager's own work.
    co_return;
}

}  // namespace bf::game
