/*
 * Drives the ads manager against a fake network and checks when adverts are requested, shown,
 * dropped and rewarded. The fake's reports are made on another thread, and the manager acts on
 * them in the next world step, so most tests go in pairs: report, then Step. Settings such as
 * testAds or skipAds go in before Start(), which initialises the manager and makes the first
 * requests. After that the tests compare counters, the queue, the countdown and the log.
 */
#include "game/services/AdsManager.h"

#include <gtest/gtest.h>

#include <thread>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/services/FakeAdNetwork.h"
#include "game/player/Player.h"
#include "support/CaseNames.h"

using namespace bf;
using namespace bf::game;
using Fake = FakeAdNetwork::FakeAd;

namespace {
constexpr float DT = 1.0f / 60;
constexpr float DOWN_TIME = 3.0f;
// The countdown's first second is taken off as it starts.
constexpr float RESTARTED = DOWN_TIME - 1;

// The ads manager started on a fake network whose adverts the test loads, shows and closes
// itself, from a thread of its own as a phone network does.
struct Adverts : ::testing::Test {
    FakeAdNetwork net;
    // Declared after the fake it refers to and before the world, so the world is destroyed while
    // the fake network is still in place.
    AdNetwork::Override netOverride{net};
    LogCapture log;
    World world;
    Player* player = nullptr;
    AdsManager* ads = nullptr;
    // Counted by the two actions AskRewarded passes in, so a test can tell an action that ran
    // twice from one that ran once.
    int successes = 0, failures = 0;

    // Leaves the manager uninitialised so that each test can still change its settings. Start()
    // does the rest.
    void SetUp() override {
        player = world.CreateObject("Player")->AddComponent<Player>();
        ads = world.CreateObject("AdsManager")->AddComponent<AdsManager>();
        ads->interstitialAdsDownTime = DOWN_TIME;
    }
    void TearDown() override {
        // Both switches are static and outlive the fixture, so a test that changed them would
        // otherwise affect the next one.
        AdNetwork::switchedOff = false;
        Platform::SetInternetReachable(true);
    }
    // Starts the manager and lets the network finish starting: one interstitial and one
    // rewarded advert are then requested.
    void Start() {
        ads->Initialize();
        // With adverts switched off the network is never initialised and there may be no callback
        // to call, hence the check.
        if (net.initComplete) OnNetworkThread([this] { net.initComplete(); });
        Step();
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Step(DT);
    }
    // The join makes the report finish before the test goes on. Tests can then read their counters
    // without a lock, and still prove that the code ran off the main thread.
    static void OnNetworkThread(const std::function<void()>& f) { std::thread(f).join(); }
    // Can be null when no advert of this kind was requested, which AdvertsOff relies on.
    std::shared_ptr<Fake> Last(AdKind k) const { return net.Last(k); }
    size_t Made(AdKind k) const { return net.Of(k).size(); }
    int Shows(AdKind k) const {
        int n = 0;
        for (const auto& a : net.Of(k)) n += a->shows;
        return n;
    }
    // Needs a requested advert, as Last is not checked for null here. The step afterwards lets the
    // main loop take in the report.
    void LoadLast(AdKind k) {
        auto ad = Last(k);
        OnNetworkThread([ad] { ad->Loaded(); });
        Step();
    }
    void AskRewarded() {
        ads->ShowRewardedAd([this] { ++successes; }, [this] { ++failures; });
    }
};

TEST_F(Adverts, StartUpHoldsTheGameUnderAdvertsRegistersTestDevicesAndRequestsOneOfEach) {
    // Test mode and the device list are read during Start(), so they are set first. The
    // simulator's entry comes ahead of the phones listed here.
    ads->testAds = true;
    ads->deviceIdsAndroid = {"phone-a", "phone-b"};
    Start();
    EXPECT_TRUE(net.pauseAppOnBackground);
    EXPECT_EQ(net.testDeviceIds, (std::vector<std::string>{"SIMULATOR", "phone-a", "phone-b"}));
    EXPECT_EQ(log.Count("Initialization complete."), 2) << "on the network's thread, then on the main loop";
    ASSERT_EQ(Made(AdKind::Interstitial), 1u);
    ASSERT_EQ(Made(AdKind::Rewarded), 1u);
    EXPECT_EQ(Last(AdKind::Interstitial)->unitId, net.TestUnitId(AdKind::Interstitial));
    EXPECT_EQ(Last(AdKind::Rewarded)->loads, 1);
}

TEST_F(Adverts, WithoutTestAdsTheScenesUnitsAreUsed) {
    ads->interstitalAdUnitIdAndroid = "unit/i";
    ads->rewardedAdUnitIdAndroid = "unit/r";
    Start();
    EXPECT_TRUE(net.testDeviceIds.empty());
    EXPECT_EQ(Last(AdKind::Interstitial)->unitId, "unit/i");
    EXPECT_EQ(Last(AdKind::Rewarded)->unitId, "unit/r");
}

TEST_F(Adverts, WhileTheCountdownRunsAnInterstitialThatHasNotLoadedIsRequestedAgainEverySecond) {
    Start();
    ASSERT_EQ(Made(AdKind::Interstitial), 1u);
    // One second is one tick of the countdown. The advert from start-up has not loaded by then, so
    // it is destroyed and replaced.
    world.Run(1.0f);
    EXPECT_EQ(Made(AdKind::Interstitial), 2u);
    EXPECT_EQ(net.Of(AdKind::Interstitial)[0]->destroys, 1) << "the old one goes";
    LoadLast(AdKind::Interstitial);
    EXPECT_TRUE(ads->interstitialAdsLoaded);
    // Runs past the end of the countdown: it must stop at zero and not go below, and the loaded
    // advert must survive the ticks.
    world.Run(DOWN_TIME);
    EXPECT_EQ(Made(AdKind::Interstitial), 2u) << "a loaded one is kept";
    EXPECT_FLOAT_EQ(ads->showInterstitialAdsCountdown, 0.0f);
}

// ---------------------------------------------------------------- interstitial gates

struct GateCase {
    const char* what;
    int level;
    bool countdownOver;
    bool loaded;
    bool shown;
    // Kept apart from shown because the countdown also restarts when the gates are open but no
    // advert is ready.
    bool restarted;
};

struct InterstitialGate : Adverts, ::testing::WithParamInterface<GateCase> {};

TEST_P(InterstitialGate, ShowsFromLevelFourOnceTheCountdownIsOverAndThenWaitsAgain) {
    const GateCase& c = GetParam();
    Start();
    if (c.loaded) LoadLast(AdKind::Interstitial);
    // The extra frame keeps rounding in the summed frame times from leaving the countdown just
    // short of its end.
    if (c.countdownOver) world.Run(DOWN_TIME + DT);
    player->playerLevel = c.level;
    // Cleared on the latest advert, since the countdown may have replaced the one from start-up in
    // the meantime.
    if (!c.loaded) Last(AdKind::Interstitial)->loaded = false;
    const float before = ads->showInterstitialAdsCountdown;
    ads->ShowInterstitialAd();
    EXPECT_EQ(Shows(AdKind::Interstitial), c.shown ? 1 : 0);
    // A restart reads 3 - 1 = 2 straight away. A request refused by the level or by the countdown
    // leaves the time untouched.
    EXPECT_FLOAT_EQ(ads->showInterstitialAdsCountdown, c.restarted ? RESTARTED : before);
    EXPECT_EQ(log.Contains("Interstitial ad is not ready yet."), c.restarted && !c.shown);
    // A second request straight after shows nothing either way.
    ads->ShowInterstitialAd();
    // After a restart the countdown holds the second request back; in the other rows the gate that
    // refused the first is still closed.
    EXPECT_EQ(Shows(AdKind::Interstitial), c.shown ? 1 : 0);
}

// Levels three and four stand on either side of the limit, and level four appears both during and
// after the countdown, so each gate is tested with the other one open.
INSTANTIATE_TEST_SUITE_P(
    Cases, InterstitialGate,
    ::testing::Values(GateCase{"level three after the countdown", 3, true, true, false, false},
                      GateCase{"level four during the countdown", 4, false, true, false, false},
                      GateCase{"level four after the countdown", 4, true, true, true, true},
                      GateCase{"level nine not loaded", 9, true, false, false, true}),
    test::NameFromWhat{});

// ---------------------------------------------------------------- adverts off

struct OffCase {
    // There are two ways to turn adverts off: a setting on the manager, and a static switch on the
    // network class that keeps it from being started at all.
    const char* what;
    bool skipAds;
    bool switchedOff;
};

struct AdvertsOff : Adverts, ::testing::WithParamInterface<OffCase> {};

TEST_P(AdvertsOff, EveryRewardedRequestSucceedsAtOnceAndNothingShows) {
    const OffCase& c = GetParam();
    ads->skipAds = c.skipAds;
    AdNetwork::switchedOff = c.switchedOff;
    Start();
    // Adverts exist here only if the network was started, so both kinds are checked for null
    // before being loaded.
    if (Last(AdKind::Interstitial)) LoadLast(AdKind::Interstitial);
    if (Last(AdKind::Rewarded)) LoadLast(AdKind::Rewarded);
    world.Run(DOWN_TIME + DT);
    // The level and the countdown would both allow an interstitial now, so the off switch is the
    // only thing that can hold it back.
    player->playerLevel = 10;
    AskRewarded();
    // The action runs inside the call itself, with no step and no network report in between.
    EXPECT_EQ(successes, 1) << "before any frame";
    AskRewarded();
    EXPECT_EQ(successes, 2);
    ads->ShowInterstitialAd();
    Step();
    EXPECT_EQ(Shows(AdKind::Interstitial) + Shows(AdKind::Rewarded), 0);
    EXPECT_EQ(failures, 0);
    EXPECT_FLOAT_EQ(ads->showInterstitialAdsCountdown, RESTARTED) << "the request restarts the countdown";
    // Checked for this switch only; with skipAds the network may still be initialised.
    if (c.switchedOff) {
        EXPECT_EQ(net.initializeCalls + static_cast<int>(net.ads.size()), 0) << "no network at all";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, AdvertsOff,
                         ::testing::Values(OffCase{"skip ads in the scene", true, false},
                                           OffCase{"switched off for the run", false, true}),
                         test::NameFromWhat{});

// ---------------------------------------------------------------- the reward's hand-off

struct HandOffCase {
    const char* what;
    bool earned;
    bool inBackground;
    // How often the success action must have run by the end. Closing early counts neither as a
    // success nor as a failure.
    int successes;
    size_t rewardedRequestsAfter;  // the after-close action asks for the next advert
};

struct RewardHandOff : Adverts, ::testing::WithParamInterface<HandOffCase> {};

TEST_P(RewardHandOff, TheRewardIsHandedOverOnTheMainLoopOnceClosedAndInFocus) {
    const HandOffCase& c = GetParam();
    Start();
    LoadLast(AdKind::Rewarded);
    auto ad = Last(AdKind::Rewarded);
    AskRewarded();
    ASSERT_EQ(ad->shows, 1);
    EXPECT_TRUE(ads->rewardedAdWatched);
    // The advert leaves the queue when it is shown, not when it is closed.
    EXPECT_TRUE(ads->rewardedADQueue.empty());
    // Focus is lost before the reports arrive, so the reward has to wait through both the close
    // and the frames that follow.
    if (c.inBackground) world.SendApplicationFocus(false);
    // The reward is reported before the close. At that moment it is only noted; handing it over
    // waits for the close.
    OnNetworkThread([ad, &c] {
        ad->Opening();
        if (c.earned) ad->EarnReward(10);
        ad->Closed();
    });
    // The thread has been joined but no frame has run yet, so a success here could only have come
    // from the network's thread.
    EXPECT_EQ(successes, 0) << "nothing runs on the network's thread";
    Step(c.inBackground ? 30 : 1);
    if (c.inBackground) {
        EXPECT_EQ(successes, 0) << "not while the game is in the background";
        world.SendApplicationFocus(true);
        Step();
    }
    EXPECT_EQ(successes, c.successes);
    EXPECT_EQ(failures, 0);
    // One request comes from start-up. A reward adds two, making three in all; an early close adds
    // one, making two.
    EXPECT_EQ(Made(AdKind::Rewarded), 1 + c.rewardedRequestsAfter);
    EXPECT_FLOAT_EQ(ads->showInterstitialAdsCountdown, RESTARTED);
    EXPECT_EQ(log.Contains("User earned Reward ad reward: 10"), c.earned);
    // Further frames must not hand the same reward over again.
    Step(10);
    EXPECT_EQ(successes, c.successes) << "once";
}

INSTANTIATE_TEST_SUITE_P(Cases, RewardHandOff,
                         ::testing::Values(HandOffCase{"watched to the reward", true, false, 1, 2},
                                           HandOffCase{"closed before the reward", false, false, 0, 1},
                                           HandOffCase{"reward earned in the background", true, true, 1, 2}),
                         test::NameFromWhat{});

// ---------------------------------------------------------------- the queue

TEST_F(Adverts, FiveLoadedRewardedAdvertsFillTheQueueAndASixthIsRefused) {
    Start();
    LoadLast(AdKind::Rewarded);
    // The advert from start-up is the first of the five, so four more fill the queue.
    for (int i = 0; i < 4; ++i) {
        ads->RequestAndLoadRewardedAd();
        LoadLast(AdKind::Rewarded);
    }
    ASSERT_EQ(ads->rewardedADQueue.size(), 5u);
    ads->RequestAndLoadRewardedAd();
    // The refusal comes before anything is requested, so the count of adverts made stays at five.
    EXPECT_EQ(Made(AdKind::Rewarded), 5u);
    EXPECT_TRUE(log.Contains("Rewarded Ad Max Queue!"));
}

TEST_F(Adverts, ALoadThatFinishesAfterTheQueueFilledIsDroppedSoTheQueueStaysAtFive) {
    Start();
    LoadLast(AdKind::Rewarded);
    for (int i = 0; i < 3; ++i) {
        ads->RequestAndLoadRewardedAd();
        LoadLast(AdKind::Rewarded);
    }
    // The limit looks at loaded adverts only. With four in the queue both requests go out,
    // although just one of them will fit.
    ads->RequestAndLoadRewardedAd();
    ads->RequestAndLoadRewardedAd();  // two in flight with room for one
    auto all = net.Of(AdKind::Rewarded);
    OnNetworkThread([&all] {
        // Both report before the main loop runs. The earlier one takes the fifth place, so the
        // last one is the one destroyed.
        all[all.size() - 2]->Loaded();
        all.back()->Loaded();
    });
    Step();
    EXPECT_EQ(ads->rewardedADQueue.size(), 5u);
    EXPECT_EQ(all.back()->destroys, 1);
}

struct NotReadyCase {
    const char* what;
    bool online;
    int queued;        // loaded adverts in the queue
    bool headExpired;  // the head no longer reports loaded
    // The one row that shows an advert is offline with a loaded head: a loaded advert does not
    // need the connection.
    bool shown;
    int failures;
    size_t newRequests;
    size_t queueAfter;
};

struct RewardedNotReady : Adverts, ::testing::WithParamInterface<NotReadyCase> {};

TEST_P(RewardedNotReady, WithNoReadyAdvertTheFailureActionRunsAndNoRewardFollows) {
    const NotReadyCase& c = GetParam();
    Start();
    if (c.queued > 0) LoadLast(AdKind::Rewarded);
    // Starts at 1 because the first queued advert is the one requested by Start().
    for (int i = 1; i < c.queued; ++i) {
        ads->RequestAndLoadRewardedAd();
        LoadLast(AdKind::Rewarded);
    }
    // Only the head is marked, so in the row with two adverts the second is still loaded when the
    // request fails. The queue holds the general advert type, hence the cast to the fake.
    if (c.headExpired) std::static_pointer_cast<Fake>(ads->rewardedADQueue.front())->loaded = false;
    Platform::SetInternetReachable(c.online);
    // Taken after the queue is filled, so that only requests caused by AskRewarded are counted.
    const size_t made = Made(AdKind::Rewarded);
    AskRewarded();
    EXPECT_EQ(Shows(AdKind::Rewarded), c.shown ? 1 : 0);
    EXPECT_EQ(ads->rewardedAdWatched, c.shown);
    EXPECT_EQ(failures, c.failures);
    EXPECT_EQ(Made(AdKind::Rewarded) - made, c.newRequests);
    // An expired head is removed even though nothing is shown, taking the queue from 2 to 1 or
    // from 1 to 0. The advert behind it waits for the next request.
    EXPECT_EQ(ads->rewardedADQueue.size(), c.queueAfter);
    Step(5);
    // This holds for the shown row as well, as its advert never reports a reward.
    EXPECT_EQ(successes, 0);
}

// A new request goes out only when online with an empty queue. With an expired head another advert
// is still queued, and offline nothing is requested.
INSTANTIATE_TEST_SUITE_P(
    Cases, RewardedNotReady,
    ::testing::Values(NotReadyCase{"online with an empty queue", true, 0, false, false, 1, 1, 0},
                      NotReadyCase{"online with an expired head", true, 2, true, false, 1, 0, 1},
                      NotReadyCase{"offline with a loaded head", false, 2, false, true, 0, 0, 1},
                      NotReadyCase{"offline with an empty queue", false, 0, false, false, 1, 0, 0},
                      NotReadyCase{"offline with an expired head", false, 1, true, false, 1, 0, 0}),
    test::NameFromWhat{});

TEST_F(Adverts, AnAdvertThatFailsToShowRunsTheFailureActionAndLeavesTheQueue) {
    Start();
    LoadLast(AdKind::Rewarded);
    ads->RequestAndLoadRewardedAd();
    LoadLast(AdKind::Rewarded);
    auto second = Last(AdKind::Rewarded);
    AskRewarded();  // shows the first
    ASSERT_EQ(ads->rewardedADQueue.size(), 1u);
    // The failure is reported by the advert still at the head of the queue, while the actions
    // passed in for the first are still waiting. The failure action must run and that head must
    // go.
    OnNetworkThread([second] { second->FailToShow("expired"); });
    Step();
    EXPECT_EQ(failures, 1);
    EXPECT_TRUE(ads->rewardedADQueue.empty());
    EXPECT_TRUE(log.Contains("Reward ad failed to show with error: expired"));
}

TEST_F(Adverts, ReportsOfAReplacedInterstitialAreIgnored) {
    Start();
    auto first = Last(AdKind::Interstitial);
    // Replaces the first advert before it has loaded, so the report below comes from one the
    // manager has already let go.
    ads->RequestAndLoadInterstitialAd();
    OnNetworkThread([first] { first->Loaded(); });
    Step();
    EXPECT_FALSE(ads->interstitialAdsLoaded);
    EXPECT_EQ(first->destroys, 1);
}

}  // namespace
