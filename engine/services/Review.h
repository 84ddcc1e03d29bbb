#pragma once
#include <functional>
#include <string>

#include "engine/services/ServiceOverride.h"

namespace bf {

// What a granted review request hands over for launching the rating dialog.
struct ReviewInfo {
    std::string token;
};

// The store's in-app review service. Instance() is the desktop one (an in-game rating dialog)
// unless a test or the app installs another.
class ReviewService : public ServiceSlot<ReviewService> {
  public:
    virtual ~ReviewService() = default;
    // Asks for a review flow; `done` gets the information and error code 0, or an error code
    // above 0. It may run on any thread, now or later.
    virtual void RequestReviewFlow(std::function<void(const ReviewInfo& info, int errorCode)> done) = 0;
    // Shows the rating dialog, if the store so decides; nothing is reported back.
    virtual void LaunchReviewFlow(const ReviewInfo& info) = 0;

    static ReviewService& Instance();
};

}  // namespace bf
