/*
 * Turns the scene's reminder sets into scheduled local notifications. Initialize pairs the sets by
 * position with the delays and the channel descriptions, so their order decides which one comes
 * first. A set's type supplies both the notification's number and, through TypeName, the name that
 * ties it to its channel.
 */
#include "game/services/PushNotificationManager.h"

#include <chrono>

#include "engine/core/Log.h"
#include "engine/services/Notifications.h"

namespace bf::game {

namespace {
// Fixed texts, matched by index: changing a delay in the scene does not change them.
const char* const CHANNEL_DESCRIPTIONS[] = {"24 hours", "48 hours", "72 hours"};
}  // namespace

const char* PushNotificationManager::TypeName(NOTIFICATIONTYPE type) {
    switch (type) {
        case NOTIFICATIONTYPE::NONE:
            return "NONE";
        case NOTIFICATIONTYPE::SCHEDULE1:
            return "SCHEDULE1";
        case NOTIFICATIONTYPE::SCHEDULE2:
            return "SCHEDULE2";
        case NOTIFICATIONTYPE::SCHEDULE3:
            return "SCHEDULE3";
        case NOTIFICATIONTYPE::TOURNAMENT:
            return "TOURNAMENT";
    }
    return "NONE";
}

void PushNotificationManager::Awake() {
    ClaimSingleton(instance, this);
}

void PushNotificationManager::Initialize() {
    const int delays[] = {firstNotiRefreshTime, secondNotiRefreshTime, thirdNotiRefreshTime};
    if (notificationSets.size() < 3)
        Log::Error("reminders: the scene holds {} of the three reminders; only those are scheduled",
                   notificationSets.size());
    LocalNotifications& service = LocalNotifications::Instance();
    // Read once, so all delays count from the same moment: with the defaults 86400, 172800 and
    // 259200 seconds later.
    const auto now = std::chrono::system_clock::now();
    for (size_t i = 0; i < 3 && i < notificationSets.size(); ++i) {
        const NotificationSet& set = notificationSets[i];
        // The types of the scheduled sets must differ, because a second set of the same type would
        // cancel the reminder just scheduled under that number.
        const int id = static_cast<int>(set.notiType);
        service.Cancel(id);
        service.RegisterChannel(
            {TypeName(set.notiType), set.title, CHANNEL_DESCRIPTIONS[i], NotificationImportance::Default});
        // Each reminder carries its type's number, so the next start's cancel finds it.
        service.Schedule(
            {id, TypeName(set.notiType), set.title, set.message, now + std::chrono::seconds(delays[i])});
    }
}

}  // namespace bf::game
