#pragma once
#include "game/core/Singleton.h"

namespace bf::game {

// Schedules the local reminder notifications at every start.
class PushNotificationManager : public Component {
  public:
    // The singleton, as a plain field (the notification service's callbacks reach it directly).
    static inline PushNotificationManager* instance = nullptr;

    void Awake() override;
    // Asks for permission and reschedules the reminders.
    void Initialize();
};

}  // namespace bf::game
