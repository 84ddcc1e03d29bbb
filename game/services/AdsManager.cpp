/*
 * Loads and shows banner, interstitial and rewarded adverts, acting on the network's reports only
 * from the main loop. Callbacks built by OnMain post into the mailbox; Update drains it first,
 * then hands over an earned reward once its advert has closed. One interstitial at a time waits
 * behind a level check and a countdown, which also retries missing loads. Rewarded adverts are
 * preloaded into a queue and shown from its head. The notification slots are shared, so a rewarded
 * request overwrites what was in them. Initialize starts the network, whose completion requests
 * the first adverts.
 */
#include "game/services/AdsManager.h"

#include <algorithm>
#include <tuple>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/services/AdFrame.h"
#include "game/player/Player.h"

namespace bf::game {

namespace {
constexpr const char* PAID_FORMAT = "{0} (currency: {1}, value: {2}";
// The level from which interstitials show.
constexpr int INTERSTITIAL_LEVEL = 4;
}  // namespace

void AdsManager::Mailbox::Post(std::function<void()> f) {
    std::lock_guard lock(mutex);
    if (!closed) posts.push_back(std::move(f));
}

// Swaps the batch out and releases the lock before anything runs. Calling the reports under the
// lock would deadlock as soon as one of them led to a Post on the same thread, because std::mutex
// is not recursive.
std::vector<std::function<void()>> AdsManager::Mailbox::Take() {
    std::lock_guard lock(mutex);
    std::vector<std::function<void()>> out;
    out.swap(posts);
    return out;
}

// The returned callback holds the mailbox by shared_ptr, not through `this`, so it can still be
// called after the manager is gone. Handlers do capture `this`; that works because they run only
// from DrainReports, and a closed mailbox drops them.
template <class... A, class F>
std::function<void(A...)> AdsManager::OnMain(F handler) {
    return [mailbox = mailbox_, handler = std::move(handler)](A... args) {
        // Arguments are copied by value: a `const std::string&` from the network is stored as a
        // std::string, since the text it refers to may be gone by the time the main loop runs the
        // handler.
        mailbox->Post(
            [handler, tuple = std::make_tuple(std::decay_t<A>(args)...)] { std::apply(handler, tuple); });
    };
}

void AdsManager::Awake() {
    RegisterSingleton();
}

void AdsManager::OnDestroy() {
    std::lock_guard lock(mailbox_->mutex);
    mailbox_->closed = true;
    mailbox_->posts.clear();
}

AdNetwork& AdsManager::network() const {
    return AdNetwork::Instance();
}

bool AdsManager::AdvertsOff() const {
    return skipAds || AdNetwork::switchedOff;
}

std::string AdsManager::UnitFor(AdKind kind) const {
    if (testAds) return network().TestUnitId(kind);
    switch (kind) {
        case AdKind::Banner:
            return bannerAdUnitIdAndroid;
        case AdKind::Interstitial:
            return interstitalAdUnitIdAndroid;
        case AdKind::Rewarded:
            return rewardedAdUnitIdAndroid;
    }
    return {};
}

void AdsManager::Raise(const std::function<void()>& slot) {
    if (slot) slot();
}

// ---------------------------------------------------------------- start-up

void AdsManager::Initialize() {
    if (AdNetwork::switchedOff) {
        // No network at all: the run plays without adverts and rewards come at once.
        Log::Info("adverts are switched off for this run: none show, rewards are given at once");
        StartInterstitialAdTimer();
        return;
    }
    gameObject()->world()->Get<AdFrame>();
    network().SetPauseAppOnBackground(true);
    if (testAds) {
        std::vector<std::string> ids{SIMULATOR_DEVICE};
        ids.insert(ids.end(), deviceIdsAndroid.begin(), deviceIdsAndroid.end());
        network().SetTestDeviceIds(ids);
    }
    auto onMain = OnMain<>([this] { HandleInitCompleteAction(); });
    network().Initialize([onMain] {
        Log::Info("Initialization complete.");
        onMain();
    });
    network().SetAppStateListener(OnMain<AppState>([this](AppState s) { OnAppStateChanged(s); }));
    StartInterstitialAdTimer();
}

void AdsManager::HandleInitCompleteAction() {
    Log::Info("Initialization complete.");
    RequestAndLoadInterstitialAd();
    RequestAndLoadRewardedAd();
}

void AdsManager::OnAppStateChanged(AppState state) {
    Log::Info("App State is {}", AppStateName(state));
}

// ---------------------------------------------------------------- the frame

void AdsManager::DrainReports() {
    // A report may post more (a handler raising a slot that shows an advert): those wait for
    // the next frame, as they would have arrived after this one's.
    for (auto& report : mailbox_->Take()) report();
}

// Draining first lets a close and a reward that arrived since the last frame settle in this one.
// The hand-off needs the advert shown, the reward earned (rewardedAdRewarded false) and the advert
// closed; without focus it stays pending for a later frame. Closing without earning leaves
// rewardedAdRewarded true, so `success` does not run.
void AdsManager::Update() {
    DrainReports();
    if (rewardedAdWatched && !rewardedAdRewarded && rewardedAdClose && gameObject()->world()->hasFocus()) {
        // Run from copies: a callback that asks for another advert reassigns these slots, which
        // would destroy the function while it is executing.
        std::function<void()> success = onUserEarnedRewardEvent;
        std::function<void()> closed = onAdClosedEvent;
        Raise(success);
        Raise(closed);
        rewardedAdWatched = false;
        rewardedAdRewarded = true;
        onUserEarnedRewardEvent = nullptr;
        onAdClosedEvent = nullptr;
    }
}

// ---------------------------------------------------------------- interstitials

void AdsManager::StartInterstitialAdTimer() {
    showInterstitialAdsCountdown = interstitialAdsDownTime;
    // The old routine must go first: two of them would both subtract from the same countdown, and
    // 60 seconds would pass in about 30.
    StopCoroutine(interstitialAdsCountdownCorou);
    interstitialAdsCountdownCorou = StartCoroutine(InterstitialCountdown());
}

// Makes one pass a second. The gate in ShowInterstitialAd opens once the value is 0 or less: from
// 60 that is the sixtieth subtraction; from 2.5 it goes 1.5, 0.5, -0.5 and ends after three
// passes. Loads are retried only while this runs.
Routine AdsManager::InterstitialCountdown() {
    while (showInterstitialAdsCountdown > 0) {
        showInterstitialAdsCountdown -= 1;
        co_await WaitSeconds(1.0f);
        if (!AdNetwork::switchedOff && (!interstitialAd || !interstitialAdsLoaded))
            RequestAndLoadInterstitialAd();
    }
    interstitialAdsCountdownCorou = {};
}

void AdsManager::RequestAndLoadInterstitialAd() {
    Log::Info("Requesting Interstitial ad.");
    DestroyInterstitialAd();
    interstitialAdsLoaded = false;
    // Filled in after CreateAd, because the handlers must exist before the advert does. The inner
    // pointer is weak so that the handlers do not keep the advert alive by themselves.
    auto self = std::make_shared<std::weak_ptr<Ad>>();
    // Reports of an interstitial that has since been replaced are stale: it was destroyed.
    auto current = [this, self] { return interstitialAd && self->lock() == interstitialAd; };
    AdEvents e;
    e.loaded = OnMain<>([this, current] {
        if (!current()) return;
        Log::Info("Interstitial ad loaded.");
        interstitialAdsLoaded = true;
        Raise(onAdLoadedEvent);
    });
    e.failedToLoad = OnMain<const std::string&>([this, current](const std::string& m) {
        if (!current()) return;
        Log::Info("Interstitial ad failed to load with error: {}", m);
        Raise(onAdFailedToLoadEvent);
    });
    e.opening = OnMain<>([this, current] {
        if (!current()) return;
        Log::Info("Interstitial ad opening.");
        Raise(onAdOpeningEvent);
    });
    e.closed = OnMain<>([this, current] {
        if (!current()) return;
        Log::Info("Interstitial ad closed.");
        Raise(onAdClosedEvent);
        interstitialAdsLoaded = false;
    });
    e.impression = OnMain<>([current] {
        if (current()) Log::Info("Interstitial ad recorded an impression.");
    });
    e.failedToShow = OnMain<const std::string&>([current](const std::string&) {
        if (current()) Log::Info("Interstitial ad failed to show.");
    });
    e.paid = OnMain<const std::string&, int64_t>([current](const std::string& code, int64_t value) {
        if (current()) Log::Info(PAID_FORMAT, "Interstitial ad received a paid event.", code, value);
    });
    interstitialAd = network().CreateAd(AdKind::Interstitial, UnitFor(AdKind::Interstitial), std::move(e));
    *self = interstitialAd;
    if (interstitialAd) interstitialAd->Load();
}

void AdsManager::DestroyInterstitialAd() {
    if (!interstitialAd) return;
    interstitialAd->Destroy();
    interstitialAd = nullptr;
}

void AdsManager::ShowInterstitialAd() {
    ++interstitialRequests;
    if (AdvertsOff()) {
        StartInterstitialAdTimer();
        return;
    }
    Player* player = Player::instance();
    const int level = player ? player->playerLevel : 0;
    if (showInterstitialAdsCountdown > 0 || level < INTERSTITIAL_LEVEL) return;
    if (interstitialAd && interstitialAd->IsLoaded())
        interstitialAd->Show();
    else
        Log::Info("Interstitial ad is not ready yet.");
    // Restarted even when nothing was ready: the next chance is a full interval away, 60 seconds
    // by default, and the countdown's passes retry the load meanwhile.
    StartInterstitialAdTimer();
}

// ---------------------------------------------------------------- rewarded adverts

void AdsManager::RequestAndLoadRewardedAd() {
    Log::Info("Requesting Rewarded ad.");
    // Counts only loaded adverts, not those still in rewardedLoading_. With four queued and two
    // loading, both loads may finish: the first makes five and the second is destroyed in
    // `loaded`.
    if (rewardedADQueue.size() >= MAX_REWARDED_QUEUE) {
        Log::Info("Rewarded Ad Max Queue!");
        return;
    }
    auto self = std::make_shared<std::weak_ptr<Ad>>();
    AdEvents e;
    e.loaded = OnMain<>([this, self] {
        AdPtr ad = self->lock();
        if (!ad) return;
        ForgetLoading(ad);
        // Loads asked for while the queue had room may finish after it filled up: the queue
        // stays at five, and the spare advert goes.
        if (rewardedADQueue.size() >= MAX_REWARDED_QUEUE) {
            Log::Info("Rewarded Ad Max Queue!");
            ad->Destroy();
            return;
        }
        Log::Info("Reward ad loaded.");
        Raise(onAdLoadedEvent);
        rewardedADQueue.push_back(ad);
    });
    // Raises no slot: a failed preload concerns no caller, and the `fail` of an earlier request
    // may still be in onAdFailedToLoadEvent.
    e.failedToLoad = OnMain<const std::string&>([this, self](const std::string&) {
        if (AdPtr ad = self->lock()) ForgetLoading(ad);
    });
    e.opening = OnMain<>([this] {
        Log::Info("Reward ad opening.");
        rewardedAdClose = false;
        Raise(onAdOpeningEvent);
    });
    e.failedToShow = OnMain<const std::string&>([this, self](const std::string& m) {
        Log::Info("Reward ad failed to show with error: {}", m);
        Raise(onAdFailedToShowEvent);
        AdPtr ad = self->lock();
        if (ad && std::find(rewardedADQueue.begin(), rewardedADQueue.end(), ad) != rewardedADQueue.end())
            rewardedADQueue.pop_front();
    });
    e.closed = OnMain<>([this] {
        Log::Info("Reward ad closed.");
        rewardedAdClose = true;
        Raise(onAdClosedEvent);
    });
    // Marks a reward as waiting; the caller's `success` is left to Update, which also needs the
    // close and the focus. The amount is only logged.
    e.earnedReward = OnMain<double>([this](double amount) {
        Log::Info("User earned Reward ad reward: {}", amount);
        rewardedAdRewarded = false;
    });
    e.impression = OnMain<>([] { Log::Info("Reward ad recorded an impression."); });
    e.paid = OnMain<const std::string&, int64_t>([](const std::string& code, int64_t value) {
        Log::Info(PAID_FORMAT, "Rewarded ad received a paid event.", code, value);
    });
    AdPtr ad = network().CreateAd(AdKind::Rewarded, UnitFor(AdKind::Rewarded), std::move(e));
    *self = ad;
    if (!ad) return;
    // This is the owner while the load runs: `self` is weak and the local `ad` ends with this
    // call, so without it `loaded` could find nothing to queue.
    rewardedLoading_.push_back(ad);
    ad->Load();
}

void AdsManager::ForgetLoading(const AdPtr& ad) {
    std::erase(rewardedLoading_, ad);
}

void AdsManager::AfterRewardedClose() {
    RequestAndLoadRewardedAd();
    StartInterstitialAdTimer();
}

// The queue must not be empty, as front() on an empty deque is undefined; both callers check. The
// flag may be set after Show because the advert's reports wait for a later drain.
void AdsManager::ShowHeadOfQueue() {
    AdPtr ad = rewardedADQueue.front();
    ad->Show();
    rewardedADQueue.pop_front();
    rewardedAdWatched = true;
}

void AdsManager::ShowRewardedAd(std::function<void()> success, std::function<void()> fail) {
    ++rewardedRequests;
    if (AdvertsOff()) {
        if (success) success();
        return;
    }
    rewardedAdWatched = false;
    auto fillSlots = [&] {
        onAdFailedToLoadEvent = fail;
        onAdFailedToShowEvent = fail;
        onUserEarnedRewardEvent = success;
        onAdClosedEvent = [this] { AfterRewardedClose(); };
    };
    if (Platform::InternetReachable()) {
        fillSlots();
        if (rewardedADQueue.empty()) {
            Log::Info("Rewarded ad is not ready yet. 2");
            Raise(onAdFailedToLoadEvent);
            RequestAndLoadRewardedAd();
            return;
        }
        if (rewardedADQueue.front()->IsLoaded()) {
            ShowHeadOfQueue();
            return;
        }
        Log::Info("Rewarded ad is not ready yet. 1");
        Raise(onAdFailedToLoadEvent);
        // A head that is not loaded is dropped so it cannot block those behind it: with two
        // queued, this call fails and the next one tries the second.
        rewardedADQueue.pop_front();
        return;
    }
    // Offline, an advert that is already loaded can still be shown. The slots are filled only on
    // this path; otherwise `fail` is called directly.
    if (!rewardedADQueue.empty() && rewardedADQueue.front()->IsLoaded()) {
        fillSlots();
        ShowHeadOfQueue();
        return;
    }
    if (fail) fail();
    if (!rewardedADQueue.empty()) rewardedADQueue.pop_front();
}

// ---------------------------------------------------------------- banner and inspector

void AdsManager::RequestBannerAd() {
    if (AdNetwork::switchedOff) return;
    Log::Info("Requesting Banner ad.");
    DestroyBannerAd();
    auto self = std::make_shared<std::weak_ptr<Ad>>();
    // The null test matters after DestroyBannerAd: an expired `self` locks to null, which would
    // equal a null bannerView and let a stale report through.
    auto current = [this, self] { return bannerView && self->lock() == bannerView; };
    AdEvents e;
    e.loaded = OnMain<>([this, current] {
        if (!current()) return;
        Log::Info("Banner ad loaded.");
        Raise(onAdLoadedEvent);
    });
    e.failedToLoad = OnMain<const std::string&>([this, current](const std::string& m) {
        if (!current()) return;
        Log::Info("Banner ad failed to load with error: {}", m);
        Raise(onAdFailedToLoadEvent);
    });
    e.opening = OnMain<>([this, current] {
        if (!current()) return;
        Log::Info("Banner ad opening.");
        Raise(onAdOpeningEvent);
    });
    e.closed = OnMain<>([this, current] {
        if (!current()) return;
        Log::Info("Banner ad closed.");
        Raise(onAdClosedEvent);
    });
    e.paid = OnMain<const std::string&, int64_t>([current](const std::string& code, int64_t value) {
        if (current()) Log::Info(PAID_FORMAT, "Banner ad received a paid event.", code, value);
    });
    bannerView = network().CreateAd(AdKind::Banner, UnitFor(AdKind::Banner), std::move(e));
    *self = bannerView;
    if (bannerView) bannerView->Load();
}

void AdsManager::DestroyBannerAd() {
    if (!bannerView) return;
    bannerView->Destroy();
    bannerView = nullptr;
}

void AdsManager::OpenAdInspector() {
    if (AdNetwork::switchedOff) return;
    Log::Info("Open ad Inspector.");
    network().OpenAdInspector(OnMain<const std::string&>([](const std::string& error) {
        if (!error.empty())
            Log::Info("ad Inspector failed to open with error: {}", error);
        else
            Log::Info("Ad Inspector opened successfully.");
    }));
}

}  // namespace bf::game
