#include "game/services/AnalyticsManager.h"

namespace bf::game {

void AnalyticsManager::Awake() {
    RegisterSingleton();
}

void AnalyticsManager::LogAnalyticsEvent(LOGEVENTTYPE, int) {
    // Stub: the behaviour arrives with this manager's own work.
}

void AnalyticsManager::Initialize() {
    // Stub: the behaviour arrives with this manager's own work.
}

}  // namespace bf::game
