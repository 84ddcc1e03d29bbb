#include "game/services/AppReviewManager.h"

namespace bf::game {

void AppReviewManager::Awake() {
    RegisterSingleton();
}

void AppReviewManager::Initialize() {
    // Stub: the behaviour arrives with this manager's own work.
}

}  // namespace bf::game
