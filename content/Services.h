#pragma once
#include <cstdint>

#include "engine/services/AdNetworkSimulator.h"

namespace bf::game {
class AdsManager;
class AppReviewManager;
class PushNotificationManager;
}  // namespace bf::game

namespace bf::content {

// The adverts' scene settings: test units on, adverts shown, the time between interstitials.
void SetUpAdsManager(game::AdsManager& ads);
// The store page the review falls back to.
void SetUpAppReviewManager(game::AppReviewManager& review);
// The three reminders with their delays, titles and messages.
void SetUpPushNotificationManager(game::PushNotificationManager& push);

// How the desktop's simulated ad network behaves: load delays, the share of failed loads, the
// rewarded advert's countdown. `seed` makes a run's adverts repeat.
AdNetworkSimulator::Settings AdNetworkSettings(uint64_t seed);

}  // namespace bf::content
