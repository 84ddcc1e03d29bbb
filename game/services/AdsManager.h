#pragma once
#include <cstdint>
#include <functional>

#include "game/core/Singleton.h"

namespace bf::game {

// Runs the banner, interstitial and rewarded adverts.
class AdsManager : public Singleton<AdsManager> {
  public:
    void Awake() override;
    // Starts the advertising service.
    void Initialize();
    // A natural pause in play: an interstitial advert may show.
    void ShowInterstitialAd();
    // A rewarded advert: `success` runs once it has been watched, `fail` when none could show.
    // Stub: with skipAds the reward is handed over at once; otherwise nothing happens until
    // the advertising service arrives, so nothing is rewarded without an advert.
    void ShowRewardedAd(std::function<void()> success = {}, std::function<void()> fail = {});

    // Never show adverts; rewarded requests succeed at once (a scene setting).
    bool skipAds = false;

    // How many times the game has asked for an interstitial (shown or not).
    int32_t interstitialRequests = 0;
    // How many rewarded adverts the game has asked for.
    int32_t rewardedRequests = 0;
};

}  // namespace bf::game
