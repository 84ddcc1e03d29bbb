#include "game/services/AnalyticsManager.h"

namespace bf::game {

void AnalyticsManager::Awake() {
    RegisterSingleton();
}

void AnalyticsManager::LogAnalyticsEvent(LOGEVENTTYPE event, int keyVal) {
    loggedEvents.emplace_back(event, keyVal);
    // Stub: the sending arrives with this manager's own work.
}

void AnalyticsManager::Initialize() {
    // Stub: the behaviour arrives with this manager's own work.
}

}  // namespace bf::game
