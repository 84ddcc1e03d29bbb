#pragma once
#include <vector>

#include "engine/services/Notifications.h"
#include "engine/services/Review.h"

namespace bf {

// Test stand-ins: the review service answers with the error code the test chose (0 grants it)
// and records launches; the notifications record every call in order.
class FakeReviewService : public ReviewService {
  public:
    int errorCode = 0;
    int requests = 0;
    std::vector<std::string> launched;  // tokens of the flows launched

    void RequestReviewFlow(std::function<void(const ReviewInfo&, int)> done) override {
        ++requests;
        if (done) done(ReviewInfo{"review-" + std::to_string(requests)}, errorCode);
    }
    void LaunchReviewFlow(const ReviewInfo& info) override { launched.push_back(info.token); }
};

class FakeNotifications : public LocalNotifications {
  public:
    std::vector<NotificationChannel> channels;
    std::vector<int> cancelled;
    std::vector<ScheduledNotification> scheduled;
    // Every call in order: "channel SCHEDULE1", "cancel 1", "schedule 1".
    std::vector<std::string> calls;

    void RegisterChannel(const NotificationChannel& c) override {
        channels.push_back(c);
        calls.push_back("channel " + c.id);
    }
    void Cancel(int id) override {
        cancelled.push_back(id);
        calls.push_back("cancel " + std::to_string(id));
    }
    void Schedule(const ScheduledNotification& n) override {
        scheduled.push_back(n);
        calls.push_back("schedule " + std::to_string(n.id));
    }
};

}  // namespace bf
