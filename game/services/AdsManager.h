#pragma once
#include "game/core/Singleton.h"

namespace bf::game {

// Runs the banner, interstitial and rewarded adverts.
class AdsManager : public Singleton<AdsManager> {
  public:
    void Awake() override;
    // Starts the advertising service.
    void Initialize();
};

}  // namespace bf::game
