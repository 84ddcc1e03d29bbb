#pragma once
#include <cstdint>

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

    // How many times the game has asked for an interstitial (shown or not).
    int32_t interstitialRequests = 0;
};

}  // namespace bf::game
