/*
 * Runs a simulated advert network inside a stepped game world and checks which events it delivers,
 * on which frame and from which thread. A typical test creates an advert with the callbacks from
 * Listen, loads it, steps the world past the load delay and then shows, closes or destroys it. The
 * callbacks write event names into Heard, which the tests compare as a growing history. Delivery
 * follows the world's frames, so real time passing between two frames must change nothing.
 */
#include "engine/services/AdNetworkSimulator.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/services/AdFrame.h"
#include "engine/ui/Button.h"

namespace bf {
namespace {

constexpr float DT = 1.0f / 60;

// Events as the simulator delivers them: what, and whether on the main thread.
struct Heard {
    // Guards events, because the callbacks run on another thread than the test that reads them.
    std::mutex mutex;
    std::vector<std::string> events;
    // Atomic because Add counts before it takes the lock.
    std::atomic<int> onMainThread{0};
    // Set when the object is built, so a Heard has to be created on the thread that steps the
    // world.
    std::thread::id main = std::this_thread::get_id();
    void Add(const std::string& e) {
        if (std::this_thread::get_id() == main) ++onMainThread;
        std::lock_guard lock(mutex);
        events.push_back(e);
    }
    // Returns a copy and removes nothing, so each call gives the whole history so far and not just
    // what is new.
    std::vector<std::string> Take() {
        std::lock_guard lock(mutex);
        return events;
    }
};

// The callbacks hold h by reference, so it must outlive any event that can still arrive. Messages
// and amounts are dropped and only the kind of event is kept.
AdEvents Listen(Heard& h) {
    AdEvents e;
    e.loaded = [&h] { h.Add("loaded"); };
    e.failedToLoad = [&h](const std::string&) { h.Add("failed to load"); };
    e.opening = [&h] { h.Add("opening"); };
    e.closed = [&h] { h.Add("closed"); };
    e.impression = [&h] { h.Add("impression"); };
    e.failedToShow = [&h](const std::string&) { h.Add("failed to show"); };
    e.paid = [&h](const std::string&, int64_t) { h.Add("paid"); };
    e.earnedReward = [&h](double) { h.Add("reward"); };
    return e;
}

// Members are built in the order they are declared, so net has to stand before the override that
// is made from it.
struct Simulator : ::testing::Test {
    AdNetworkSimulator net;
    AdNetwork::Override use{net};
    World world;
    Heard heard;
    void SetUp() override {
        AdNetworkSimulator::Settings s;
        // Equal bounds fix every load at one second, so 0.9 s falls before the answer and 1.1 s
        // after it.
        s.minLoadSeconds = s.maxLoadSeconds = 1.0f;
        s.failShare = 0;
        s.rewardSeconds = 5.0f;
        net.Configure(s);
        net.SetPauseAppOnBackground(true);
        world.Get<AdFrame>();
    }
    void Run(float seconds) { world.Run(seconds, DT); }
};

TEST_F(Simulator, AnAdvertLoadsAfterItsDelayWithItsEventFromTheSimulatorsThread) {
    AdPtr ad = net.CreateAd(AdKind::Interstitial, "unit", Listen(heard));
    ad->Load();
    Run(0.9f);
    EXPECT_TRUE(heard.Take().empty());
    EXPECT_FALSE(ad->IsLoaded());
    Run(0.2f);
    EXPECT_EQ(heard.Take(), (std::vector<std::string>{"loaded"}));
    EXPECT_TRUE(ad->IsLoaded());
    EXPECT_EQ(heard.onMainThread.load(), 0);
}

TEST_F(Simulator, ItsShareOfFailedLoadsFailsThem) {
    // Starts from the fixture's settings to keep the one-second delay, and changes only the share
    // of failures.
    AdNetworkSimulator::Settings s = net.settings();
    s.failShare = 1;
    net.Configure(s);
    AdPtr ad = net.CreateAd(AdKind::Rewarded, "unit", Listen(heard));
    ad->Load();
    Run(1.1f);
    EXPECT_EQ(heard.Take(), (std::vector<std::string>{"failed to load"}));
    EXPECT_FALSE(ad->IsLoaded());
}

TEST_F(Simulator, ARewardedAdvertCoversAndPausesTheGameCountsDownToItsRewardAndItsCloseButtonEndsIt) {
    AdPtr ad = net.CreateAd(AdKind::Rewarded, "unit", Listen(heard));
    ad->Load();
    Run(1.1f);
    ad->Show();
    EXPECT_TRUE(net.showingFullScreen());
    EXPECT_FLOAT_EQ(world.timeScale(), 0.0f) << "the game stands still under the advert";
    const float gameTime = world.time();
    // The world's own time stands still, yet the countdown must go on through these frames: 5 - 2
    // = 3 seconds are left. The tolerance of 0.05 s is three frames.
    Run(2.0f);
    EXPECT_FLOAT_EQ(world.time(), gameTime);
    EXPECT_NEAR(net.secondsToReward(), 3.0f, 0.05f);
    ASSERT_NE(net.closeButton(), nullptr);
    EXPECT_TRUE(net.closeButton()->gameObject()->activeInHierarchy());
    EXPECT_FALSE(net.rewardEarned());
    // 2.0 + 3.1 = 5.1 seconds in all, just past the five the reward takes.
    Run(3.1f);
    EXPECT_TRUE(net.rewardEarned());
    net.closeButton()->Click();
    // The closed event comes with a frame, so one more is needed after the click.
    Run(DT);
    EXPECT_FALSE(net.showingFullScreen());
    EXPECT_FLOAT_EQ(world.timeScale(), 1.0f);
    EXPECT_FALSE(net.closeButton()->gameObject()->activeInHierarchy());
    EXPECT_EQ(heard.Take(),
              (std::vector<std::string>{"loaded", "opening", "impression", "paid", "reward", "closed"}));
    EXPECT_EQ(heard.onMainThread.load(), 0);
}

TEST_F(Simulator, ARewardedAdvertClosedEarlyGivesNoRewardAndAShownAdvertCannotShowAgain) {
    AdPtr ad = net.CreateAd(AdKind::Rewarded, "unit", Listen(heard));
    ad->Load();
    Run(1.1f);
    ad->Show();
    Run(1.0f);
    net.CloseShowing();
    // 1 + 5 = 6 seconds would be enough for the reward if the countdown went on after closing.
    Run(5.0f);
    ad->Show();
    Run(DT);
    EXPECT_EQ(heard.Take(), (std::vector<std::string>{"loaded", "opening", "impression", "paid", "closed",
                                                      "failed to show"}));
}

// The events of a frame's doings come with the next frame, never in between, however long the
// game takes before it: a run repeats frame for frame on a busy machine as on an idle one.
TEST_F(Simulator, EventsDueAtOnceWaitForTheNextFrame) {
    AdPtr ad = net.CreateAd(AdKind::Interstitial, "unit", Listen(heard));
    ad->Load();
    Run(1.1f);
    ASSERT_EQ(heard.Take(), (std::vector<std::string>{"loaded"}));
    ad->Show();
    // About three frames' worth of real time, enough for events that went by the clock to show up.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(heard.Take(), (std::vector<std::string>{"loaded"})) << "nothing between frames";
    Run(DT);
    EXPECT_EQ(heard.Take(), (std::vector<std::string>{"loaded", "opening", "impression", "paid"}));
    net.CloseShowing();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Still the four events from before: the closing waits for the next frame.
    EXPECT_EQ(heard.Take().size(), 4u);
    Run(DT);
    EXPECT_EQ(heard.Take().back(), "closed");
}

TEST_F(Simulator, ALoadedBannerShowsItsStripUntilDestroyed) {
    AdPtr banner = net.CreateAd(AdKind::Banner, "unit", Listen(heard));
    banner->Load();
    // A banner appears once it has loaded, with no call to Show.
    Run(1.1f);
    EXPECT_TRUE(net.bannerShowing());
    EXPECT_NE(world.Find("BannerAdvert"), nullptr);
    banner->Destroy();
    Run(DT);
    EXPECT_FALSE(net.bannerShowing());
    EXPECT_EQ(world.Find("BannerAdvert"), nullptr) << "hidden";
}

// The frames on which six loads of a seeded simulator answer, and how.
std::vector<std::string> LoadsOfSeed(uint64_t seed) {
    AdNetworkSimulator net;
    AdNetwork::Override use(net);
    AdNetworkSimulator::Settings s;
    s.seed = seed;
    // With half the loads failing, the outcomes as well as the frames can differ between runs
    // unless both follow the seed.
    s.failShare = 0.5f;
    net.Configure(s);
    World world;
    world.Get<AdFrame>();
    Heard heard;
    std::vector<AdPtr> ads;
    for (int i = 0; i < 6; ++i) {
        ads.push_back(net.CreateAd(AdKind::Rewarded, "unit", Listen(heard)));
        ads.back()->Load();
    }
    std::vector<std::string> seen;
    size_t before = 0;
    // 150 frames are 2.5 seconds. The caller's check for six answers confirms that this is long
    // enough for all the loads.
    for (int f = 0; f < 150; ++f) {
        world.Step(DT);
        auto now = heard.Take();
        // Take gives the full history, so the entries from before onwards are the ones this step
        // added. A load first heard after step 70 is noted as "70 loaded".
        for (size_t i = before; i < now.size(); ++i) seen.push_back(std::to_string(f) + " " + now[i]);
        before = now.size();
    }
    return seen;
}

TEST(SimulatorRuns, TheSameSeedGivesTheSameAnswersOnTheSameFrames) {
    auto a = LoadsOfSeed(7);
    // Without this check, two runs that heard nothing would count as equal.
    EXPECT_EQ(a.size(), 6u);
    EXPECT_EQ(LoadsOfSeed(7), a);
}

}  // namespace
}  // namespace bf
