/*
 * Loads the game scene into a new world and checks what its first frame does: GameManager goes
 * through its start-up steps in a fixed order, writing a log line before each and adding its name
 * to a list. The tests read both, the list for the order and the log for what was skipped or
 * repeated. They also hold the managers to one instance each, which survives a reload of the scene
 * and is cleared when the world ends.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/Scenes.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/services/FakeHaptics.h"
#include "engine/tween/Tweens.h"
#include "game/collectibles/CollectibleManager.h"
#include "game/core/GameManager.h"
#include "game/core/SaveManager.h"
#include "game/dig/DirtArea.h"
#include "game/dig/Level.h"
#include "game/dig/LevelManager.h"
#include "game/helpers/AIManager.h"
#include "game/player/Player.h"
#include "game/player/PlayerController.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/AppReviewManager.h"
#include "game/services/AudioManager.h"
#include "game/services/PushNotificationManager.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/UIManager.h"

using namespace bf;
using namespace bf::game;

namespace {
constexpr float DT = 1.0f / 60;

const std::vector<std::string> STARTUP_ORDER{
    "vSyncCount 0",
    "targetFrameRate",
    "Haptics.Initialize",
    "Tweens capacity 500/50",
    "Player.Initialize",
    "PlayerController.Initialize",
    "LevelManager.Initialize",
    "TutorialManager.Initialize",
    "AIManager.Initialize",
    "SaveManager.Initialize",
    "AdsManager.Initialize",
    "AnalyticsManager.Initialize",
    "AppReviewManager.Initialize",
    "AudioManager.Initialize",
    "UIManager.Initialize",
    "PushNotificationManager.Initialize",
    "SaveManager.LoadingSequence",
};

// Every manager's instance, by name, as the rest of the game reaches them.
std::vector<std::pair<std::string, Component*>> Instances() {
    // The pointers are read anew at each call, so a list taken before a reload can be compared
    // with one taken after it.
    return {
        {"GameManager", GameManager::instance()},
        {"SaveManager", SaveManager::instance()},
        {"LevelManager", LevelManager::instance()},
        {"Player", Player::instance()},
        {"PlayerController", PlayerController::instance()},
        {"CollectibleManager", CollectibleManager::instance()},
        {"AIManager", AIManager::instance()},
        {"TutorialManager", TutorialManager::instance()},
        {"UIManager", UIManager::instance()},
        {"AudioManager", AudioManager::instance()},
        {"AdsManager", AdsManager::instance()},
        {"AnalyticsManager", AnalyticsManager::instance()},
        {"AppReviewManager", AppReviewManager::instance()},
        {"PushNotificationManager", PushNotificationManager::instance},
    };
}

int CountNamed(const World& w, const std::string& name) {
    int n = 0;
    // An object marked destroyed can still be in the world's list, so the name alone is not enough
    // to count it.
    for (auto& o : w.objects())
        if (o->name == name && !o->destroyed()) ++n;
    return n;
}

// Members are built from the top down and torn down in reverse: the override is in place before
// the world exists and outlasts it, and the fake outlives both. Moving `world` higher would break
// that.
struct GameScene : ::testing::Test {
    FakeHaptics haptics;
    Haptics::Override hapticsOverride{haptics};
    LogCapture log;
    World world;

    void SetUp() override {
        // Both start from values that the start-up has to change, to 0 and 60. They are statics,
        // so a value left by an earlier test could otherwise pass for the work of this one.
        Application::vSyncCount = 1;
        Application::targetFrameRate = -1;
        content::RegisterScenes(world);
    }
};
}  // namespace

TEST_F(GameScene, FirstFrameRunsTheSeventeenStepsInOrder) {
    ASSERT_TRUE(world.LoadSceneNow(content::GAME_SCENE));
    for (auto& [name, instance] : Instances()) EXPECT_NE(instance, nullptr) << name;
    EXPECT_TRUE(GameManager::instance()->startupSteps().empty()) << "start-up waits for the first frame";

    world.Step(DT);
    EXPECT_EQ(GameManager::instance()->startupSteps(), STARTUP_ORDER);
    EXPECT_EQ(Application::vSyncCount, 0);
    EXPECT_EQ(Application::targetFrameRate, 60);
    EXPECT_EQ(haptics.initializeCalls, 1);
    EXPECT_EQ(world.Get<Tweens>().tweenCapacity(), 500);
    EXPECT_EQ(world.Get<Tweens>().sequenceCapacity(), 50);
    EXPECT_FALSE(log.Contains("skipped"));

    // The start-up runs once, however long the game runs.
    world.Run(2.0f, DT);
    EXPECT_EQ(GameManager::instance()->startupSteps().size(), STARTUP_ORDER.size());
    EXPECT_EQ(log.Count("start-up 1/17"), 1);
}

TEST_F(GameScene, EachManagersInitialiseRunsInItsTurnNotJustItsName) {
    // At every start-up line (written just before its step runs) look at what is done: the dig
    // sites built by the level manager, the screen layout taken by the UI manager.
    ASSERT_TRUE(world.LoadSceneNow(content::GAME_SCENE));
    struct Seen {
        std::string line;
        bool sitesBuilt, layoutTaken;
    };
    std::vector<Seen> seen;
    // The sink runs inside the start-up, between a step's log line and the step itself, so each
    // entry shows the work of the steps before it.
    Log::SetSink([&](const LogLine& l) {
        if (l.text.rfind("start-up ", 0) != 0) return;
        const LevelManager* levels = LevelManager::instance();
        // The order of these conditions matters: until the level manager's step has run there may
        // be no site, and its first entry must not be read.
        const bool built = levels && !levels->activeLevelArea.empty() &&
                           levels->activeLevelArea[0]->dirtArea &&
                           levels->activeLevelArea[0]->dirtArea->currentActiveDirtLevel;
        seen.push_back({l.text, built, UIManager::instance()->currentAspectRatio() != 0.0f});
    });
    world.Step(DT);
    // The sink refers to `seen`, a local, so it has to go before the test returns.
    Log::SetSink(nullptr);
    ASSERT_EQ(seen.size(), 17u);
    auto at = [&](int step) { return seen[static_cast<size_t>(step - 1)]; };
    // A step's effect shows from the next line on, so each pair of checks brackets one step: not
    // done at its own line, done at the line after.
    EXPECT_FALSE(at(7).sitesBuilt) << at(7).line;
    EXPECT_TRUE(at(8).sitesBuilt) << "the sites are built by step 7, " << at(7).line;
    EXPECT_FALSE(at(15).layoutTaken) << at(15).line;
    EXPECT_TRUE(at(16).layoutTaken) << "the layout is taken by step 15, " << at(15).line;
}

TEST_F(GameScene, LoadingScreenStaysUpForOnePointTwoFiveSecondsThenTheSitesStart) {
    ASSERT_TRUE(world.LoadSceneNow(content::GAME_SCENE));
    world.Step(DT);  // frame 1: start-up and the loading sequence begin
    // 1.25 s is 75 frames. This runs 74 of them after frame 1, so the loading screen must still be
    // up at frame 75 and go in the single step that follows.
    world.Run(1.25f - DT, DT);
    EXPECT_FALSE(log.Contains("loading complete")) << "frame " << world.frameCount();
    world.Step(DT);
    EXPECT_EQ(log.Count("loading complete"), 1) << "75 frames after the first, frame " << world.frameCount();
    world.Run(3.0f, DT);
    EXPECT_EQ(log.Count("loading complete"), 1);
}

TEST_F(GameScene, SecondGameManagerRemovesItselfAndNeverStartsUp) {
    ASSERT_TRUE(world.LoadSceneNow(content::GAME_SCENE));
    GameManager* first = GameManager::instance();
    GameObject* second = world.CreateObject("GameManager (copy)");
    auto* copy = second->AddComponent<GameManager>();
    EXPECT_TRUE(second->destroyed()) << "removed at creation";
    EXPECT_EQ(GameManager::instance(), first);

    world.Step(DT);
    EXPECT_EQ(CountNamed(world, "GameManager (copy)"), 0);
    EXPECT_EQ(first->startupSteps().size(), 17u);
    EXPECT_EQ(log.Count("start-up 1/17"), 1);
    (void)copy;  // gone with its object
}

TEST_F(GameScene, EveryManagerKeepsItsFirstCopyWhenTheSceneIsBuiltAgain) {
    ASSERT_TRUE(world.LoadSceneNow(content::GAME_SCENE));
    world.Step(DT);
    auto before = Instances();
    TutorialManager::instance()->tutorialCompleted = true;  // state the first copy holds

    // A second load builds a second copy of every manager; each removes itself.
    ASSERT_TRUE(world.LoadScene(content::GAME_SCENE));
    world.Step(DT);
    world.Step(DT);
    auto after = Instances();
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(after[i].second, before[i].second) << before[i].first;
        // A second copy carries the same object name, so one that failed to remove itself would
        // make this 2.
        EXPECT_EQ(CountNamed(world, before[i].second->gameObject()->name), 1) << before[i].first;
        EXPECT_TRUE(before[i].second->gameObject()->persistent()) << before[i].first;
    }
    EXPECT_TRUE(TutorialManager::instance()->tutorialCompleted);
    EXPECT_EQ(log.Count("start-up 1/17"), 1);
}

TEST_F(GameScene, MissingManagerIsLoggedAndTheRestStartsUp) {
    world.RegisterScene("NoUI", [this] {
        content::BuildGameScene(world);
        // The manager goes while the scene is being built, before the first frame, so step 15
        // finds no instance to call.
        world.Destroy(world.Find("UIManager"));
    });
    ASSERT_TRUE(world.LoadSceneNow("NoUI"));
    world.Step(DT);
    EXPECT_EQ(UIManager::instance(), nullptr);
    EXPECT_TRUE(log.Contains("start-up 15/17: UIManager.Initialize skipped"));
    EXPECT_EQ(GameManager::instance()->startupSteps(), STARTUP_ORDER);
    world.Run(1.5f, DT);
    EXPECT_EQ(log.Count("loading complete"), 1);
}

TEST_F(GameScene, FailingHapticsDoNotStopTheStartUp) {
    haptics.throwOnInitialize = true;
    ASSERT_TRUE(world.LoadSceneNow(content::GAME_SCENE));
    world.Step(DT);
    // The exception stops at the haptics step: it becomes a log line, and the fourteen steps after
    // it still run.
    EXPECT_TRUE(log.Contains("haptics could not start (haptics unavailable)"));
    EXPECT_EQ(GameManager::instance()->startupSteps(), STARTUP_ORDER);
}

TEST(Singleton, InstancesResetWhenTheWorldEnds) {
    {
        // The inner block ends the world's life before the last two checks read the instances.
        World w;
        w.CreateObject("gm")->AddComponent<GameManager>();
        w.CreateObject("push")->AddComponent<PushNotificationManager>();
        EXPECT_NE(GameManager::instance(), nullptr);
        EXPECT_NE(PushNotificationManager::instance, nullptr);
    }
    EXPECT_EQ(GameManager::instance(), nullptr);
    EXPECT_EQ(PushNotificationManager::instance, nullptr);
}
