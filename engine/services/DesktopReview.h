#pragma once
#include "engine/core/GameObject.h"
#include "engine/services/Notifications.h"
#include "engine/services/Review.h"

namespace bf {

// Desktop review: the request is granted at once, and launching it shows an in-game rating
// dialog (five stars and "Not now") over the game; the player's answer goes to the log.
class DesktopReview : public ReviewService {
  public:
    void RequestReviewFlow(std::function<void(const ReviewInfo&, int)> done) override;
    void LaunchReviewFlow(const ReviewInfo& info) override;
    // The dialog up now, if any.
    GameObject* dialog() const { return dialog_.get(); }
    // The player's answer: 1 to 5 stars, or 0 for "Not now".
    void Answer(int stars);

  private:
    ObjectRef dialog_;
    int requests_ = 0;
};

// Desktop reminders: the schedule is kept in reminders.json in the data folder (rewritten whole
// at every change) and each change is logged; nothing pops up on the desktop.
class DesktopNotifications : public LocalNotifications {
  public:
    static constexpr const char* FILE_NAME = "reminders.json";
    void RegisterChannel(const NotificationChannel& channel) override;
    void Cancel(int id) override;
    void Schedule(const ScheduledNotification& notification) override;
};

}  // namespace bf
