#include "game/services/AdsManager.h"

namespace bf::game {

void AdsManager::Awake() {
    RegisterSingleton();
}

void AdsManager::Initialize() {
    // Stub: the behaviour arrives with this manager's own work.
}

void AdsManager::ShowInterstitialAd() {
    ++interstitialRequests;
    // Stub: the showing arrives with this manager's own work.
}

void AdsManager::ShowRewardedAd(std::function<void()> success, std::function<void()>) {
    ++rewardedRequests;
    if (skipAds) {
        if (success) success();
        return;
    }
    // Stub: the showing arrives with this manager's own work.
}

}  // namespace bf::game
