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
// With `bannerAtStart` the scene also asks for the banner once the game has loaded (the game's
// own code never does; the command line's --banner sets it).
void SetUpAdsManager(game::AdsManager& ads);
inline bool bannerAtStart = false;
// The store page the review falls back to.
void SetUpAppReviewManager(game::AppReviewManager& review);
// The three reminders with their delays, titles and messages.
void SetUpPushNotificationManager(game::PushNotificationManager& push);

// How the desktop's simulated ad network behaves: load delays, the share of failed loads, the
// rewarded advert's countdown. `seed` makes a run's adverts repeat.
AdNetworkSimulator::Settings AdNetworkSettings(uint64_t seed);

}  // namespace bf::content
