#pragma once
#include <chrono>
#include <string>

#include "engine/services/ServiceOverride.h"

namespace bf {

// The levels of a notification channel's importance, as the system numbers them.
enum class NotificationImportance { None = 0, Low = 2, Default = 3, High = 4 };

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    NotificationImportance importance = NotificationImportance::Default;
};

struct ScheduledNotification {
    int id = 0;
    std::string channelId;
    std::string title;
    std::string text;
    std::chrono::system_clock::time_point fireTime;
};

// The system's local notifications. Instance() is the desktop one (the schedule kept in the
// data folder and logged) unless a test or the app installs another.
class LocalNotifications : public ServiceSlot<LocalNotifications> {
  public:
    virtual ~LocalNotifications() = default;
    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    // Cancels the scheduled notification with this identifier, if any.
    virtual void Cancel(int id) = 0;
    // Schedules a notification; one with the same identifier is replaced.
    virtual void Schedule(const ScheduledNotification& notification) = 0;

    static LocalNotifications& Instance();
};

}  // namespace bf
