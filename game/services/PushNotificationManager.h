#pragma once
#include <string>
#include <vector>

#include "game/core/Singleton.h"

namespace bf::game {

// Schedules the three local reminder notifications anew at every start, counted from then.
class PushNotificationManager : public Component {
  public:
    enum class NOTIFICATIONTYPE { NONE = 0, SCHEDULE1 = 1, SCHEDULE2 = 2, SCHEDULE3 = 3, TOURNAMENT = 4 };
    static const char* TypeName(NOTIFICATIONTYPE type);

    // One reminder as the scene sets it up.
    struct NotificationSet {
        NOTIFICATIONTYPE notiType = NOTIFICATIONTYPE::NONE;
        std::string title;
        std::string message;
        NotificationSet() = default;
        NotificationSet(NOTIFICATIONTYPE type, std::string t, std::string m)
            : notiType(type), title(std::move(t)), message(std::move(m)) {}
    };

    // The singleton, as a plain field (the notification service's callbacks reach it directly).
    static inline PushNotificationManager* instance = nullptr;

    // Seconds from the start to each reminder (scene settings).
    int firstNotiRefreshTime = 24 * 3600;
    int secondNotiRefreshTime = 48 * 3600;
    int thirdNotiRefreshTime = 72 * 3600;
    // At least three; the first three are scheduled (scene settings).
    std::vector<NotificationSet> notificationSets;

    void Awake() override;
    // Cancels the reminders of the last start and schedules the three anew.
    void Initialize();
};

}  // namespace bf::game
