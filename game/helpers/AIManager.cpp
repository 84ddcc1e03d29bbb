#include "game/helpers/AIManager.h"

namespace bf::game {

void AIManager::Awake() {
    RegisterSingleton();
}

AINavMesh* AIManager::SpawnAI(Transform*, Level*) {
    // Stub: the behaviour arrives with this manager's own work.
    return nullptr;
}

void AIManager::Initialize() {
    // Stub: the behaviour arrives with this manager's own work.
}

}  // namespace bf::game
