#include "game/services/PushNotificationManager.h"

namespace bf::game {

void PushNotificationManager::Awake() {
    ClaimSingleton(instance, this);
}

void PushNotificationManager::Initialize() {
    // Stub: the behaviour arrives with this manager's own work.
}

}  // namespace bf::game
