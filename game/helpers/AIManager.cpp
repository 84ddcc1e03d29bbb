#include "game/helpers/AIManager.h"

namespace bf::game {

void AIManager::Awake() {
    RegisterSingleton();
}

void AIManager::Initialize() {
    // Stub: the behaviour arrives with this manager's own work.
}

}  // namespace bf::game
