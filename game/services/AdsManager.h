#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/services/Ads.h"
#include "game/core/Singleton.h"

namespace bf::game {

// Runs the banner, interstitial and rewarded adverts. The game asks for an interstitial at
// natural pauses: one shows only once the countdown since the last has run out and the player
// is at level 4 or above. A rewarded advert is shown from a queue of preloaded ones, and its
// reward is handed to the caller on the game's own loop once the advert has closed and the game
// has the focus.
//
// The advertising network reports from a thread of its own. Its reports are posted here and
// acted on at the start of this manager's frame, so flags, the queue, the slots and the
// callers' actions are only ever touched on the main loop.
class AdsManager : public Singleton<AdsManager> {
  public:
    static constexpr size_t MAX_REWARDED_QUEUE = 5;
    // The test device every test set-up registers first.
    static constexpr const char* SIMULATOR_DEVICE = "SIMULATOR";

    // Scene settings.
    bool testAds = false;  // the network's published test units, and the test devices
    bool skipAds = false;  // never show adverts; rewarded requests succeed at once
    std::vector<std::string> deviceIdsAndroid;
    std::string rewardedAdUnitIdAndroid;
    std::string interstitalAdUnitIdAndroid;
    std::string bannerAdUnitIdAndroid;
    float interstitialAdsDownTime = 60.0f;  // seconds between interstitials

    // Seconds left before an interstitial may show.
    float showInterstitialAdsCountdown = 0;
    RoutineHandle interstitialAdsCountdownCorou;

    // Notification slots shared by the three kinds of advert.
    std::function<void()> onAdLoadedEvent;
    std::function<void()> onAdFailedToLoadEvent;
    std::function<void()> onAdOpeningEvent;
    std::function<void()> onAdFailedToShowEvent;
    std::function<void()> onUserEarnedRewardEvent;
    std::function<void()> onAdClosedEvent;

    AdPtr bannerView;
    AdPtr interstitialAd;
    bool rewardedAdWatched = false;  // the last ShowRewardedAd showed an advert
    bool rewardedAdRewarded = true;  // false while an earned reward waits for its hand-off
    bool rewardedAdClose = true;     // false while a rewarded advert is on screen
    bool interstitialAdsLoaded = false;
    std::deque<AdPtr> rewardedADQueue;  // loaded rewarded adverts, oldest first

    // How many times the game has asked for an interstitial (shown or not), and for a rewarded
    // advert.
    int32_t interstitialRequests = 0;
    int32_t rewardedRequests = 0;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Starts the advertising network and the interstitial countdown.
    void Initialize();
    // A natural pause in play: an interstitial advert may show.
    void ShowInterstitialAd();
    // A rewarded advert: `success` runs once it has been watched and closed, on the main loop
    // while the game has the focus; `fail` when none could show.
    void ShowRewardedAd(std::function<void()> success = {}, std::function<void()> fail = {});
    void RequestBannerAd();
    void DestroyBannerAd();
    void DestroyInterstitialAd();
    void OpenAdInspector();

    void StartInterstitialAdTimer();
    void RequestAndLoadInterstitialAd();
    void RequestAndLoadRewardedAd();

    // Whether adverts are off for this run (skipAds, or the run switched them off).
    bool AdvertsOff() const;

  private:
    // Reports of the network waiting for the main loop. Shared with the network's callbacks,
    // which may outlive this manager: once it is closed, reports are dropped.
    struct Mailbox {
        std::mutex mutex;
        std::vector<std::function<void()>> posts;
        bool closed = false;
        void Post(std::function<void()> f);
        std::vector<std::function<void()>> Take();
    };

    AdNetwork& network() const;
    std::string UnitFor(AdKind kind) const;
    // Wraps a main-loop handler so the network may call it from any thread.
    template <class... A, class F>
    std::function<void(A...)> OnMain(F handler);
    void DrainReports();
    void HandleInitCompleteAction();
    void OnAppStateChanged(AppState state);
    void AfterRewardedClose();
    void ShowHeadOfQueue();
    Routine InterstitialCountdown();
    static void Raise(const std::function<void()>& slot);

    // Rewarded adverts asked for and not yet loaded: held here until the network answers.
    std::vector<AdPtr> rewardedLoading_;
    void ForgetLoading(const AdPtr& ad);
    std::shared_ptr<Mailbox> mailbox_ = std::make_shared<Mailbox>();
    bool offLogged_ = false;
};

}  // namespace bf::game
