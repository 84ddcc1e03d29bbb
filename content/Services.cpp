#include "content/Services.h"

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

#include "game/services/AdsManager.h"
#include "game/services/AppReviewManager.h"
#include "game/services/PushNotificationManager.h"

namespace bf::content {

namespace {
// One interstitial at most every this many seconds, and none within it after a rewarded one.
constexpr float INTERSTITIAL_DOWN_TIME = 45.0f;
constexpr int HOURS = 3600;

using Push = game::PushNotificationManager;

// Seconds after the game scene starts (its loading screen is down by then) that the banner is
// asked for.
constexpr float BANNER_DELAY = 2.0f;

// A scene-bound event on the ads manager's object: the banner, once the game is up.
class BannerAtStart : public Component {
  public:
    void Start() override { StartCoroutine(Ask()); }

  private:
    Routine Ask() {
        co_await WaitSeconds(BANNER_DELAY);
        if (auto* ads = gameObject()->GetComponent<game::AdsManager>()) ads->RequestBannerAd();
    }
};
}  // namespace

void SetUpAdsManager(game::AdsManager& ads) {
    if (bannerAtStart) ads.gameObject()->AddComponent<BannerAtStart>();
    // The desktop build has no units of its own: it always asks for the network's test units.
    ads.testAds = true;
    ads.skipAds = false;
    ads.rewardedAdUnitIdAndroid = "bonefield/rewarded";
    ads.interstitalAdUnitIdAndroid = "bonefield/interstitial";
    ads.bannerAdUnitIdAndroid = "bonefield/banner";
    ads.interstitialAdsDownTime = INTERSTITIAL_DOWN_TIME;
}

void SetUpAppReviewManager(game::AppReviewManager& review) {
    review.googlePlayStoreLink = "https://bonefield.example/store";
}

void SetUpPushNotificationManager(game::PushNotificationManager& push) {
    push.firstNotiRefreshTime = 24 * HOURS;
    push.secondNotiRefreshTime = 48 * HOURS;
    push.thirdNotiRefreshTime = 72 * HOURS;
    push.notificationSets = {
        {Push::NOTIFICATIONTYPE::SCHEDULE1, "Your digger misses you!", "Fresh bones are waiting in the pit."},
        {Push::NOTIFICATIONTYPE::SCHEDULE2, "The dinosaurs are restless",
         "Come back and finish your skeleton."},
        {Push::NOTIFICATIONTYPE::SCHEDULE3, "A new layer awaits", "Dig deeper: gold and gems lie below."},
    };
}

AdNetworkSimulator::Settings AdNetworkSettings(uint64_t seed) {
    AdNetworkSimulator::Settings s;
    s.minLoadSeconds = 0.5f;
    s.maxLoadSeconds = 2.0f;
    s.failShare = 0.1f;
    s.rewardSeconds = 5.0f;
    s.rewardAmount = 1.0;
    s.seed = seed;
    return s;
}

}  // namespace bf::content
