#include <gtest/gtest.h>

#include <string>

#include "content/Scenes.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/services/FakeHaptics.h"
#include "game/core/GameManager.h"
#include "game/core/SplashSceneManager.h"

using namespace bf;
using namespace bf::game;

namespace {
constexpr float DT = 1.0f / 60;

// Loads a splash scene with these settings in a fresh world and returns the frame on which
// the game scene became active, or 0 if it did not within `seconds`.
uint64_t FrameOfGameScene(const std::string& nextScene, float delay, float seconds) {
    World world;
    content::RegisterScenes(world);
    world.RegisterScene("TestSplash", [&] {
        auto* s = world.CreateObject("splash")->AddComponent<SplashSceneManager>();
        s->nextScene = nextScene;
        s->delay = delay;
    });
    EXPECT_TRUE(world.LoadSceneNow("TestSplash"));
    int frames = static_cast<int>(seconds / DT + 0.5f);
    for (int i = 0; i < frames; ++i) {
        world.Step(DT);
        if (world.activeScene() == content::GAME_SCENE) return world.frameCount();
    }
    return 0;
}

struct Splash : ::testing::Test {
    FakeHaptics haptics;
    Haptics::Override hapticsOverride{haptics};
    LogCapture log;
};
}  // namespace

TEST_F(Splash, DelayDecidesTheFrameTheGameSceneLoads) {
    // The splash starts in frame 1; its wait counts from frame 2.
    struct Case {
        float delay;
        uint64_t frame;
    } cases[] = {{0.0f, 2}, {DT, 2}, {0.5f, 31}, {3.0f, 181}};
    for (auto c : cases) EXPECT_EQ(FrameOfGameScene(content::GAME_SCENE, c.delay, 5.0f), c.frame) << c.delay;
}

TEST_F(Splash, MissingOrUnknownNextSceneStaysOnTheSplash) {
    EXPECT_EQ(FrameOfGameScene("", 0.0f, 5.0f), 0u);
    EXPECT_TRUE(log.Contains("no next scene"));
    EXPECT_EQ(FrameOfGameScene("Nowhere", 0.0f, 5.0f), 0u);
    EXPECT_TRUE(log.Contains("scene 'Nowhere' is not registered"));
}

// The splash is paced like the game (60 frames a second) and makes the game's sounds and
// pictures while it shows.
TEST_F(Splash, ContentSplashHandsOverToTheGameSceneAfterThreeSeconds) {
    World world;
    content::RegisterScenes(world);
    Application::targetFrameRate = -1;
    ASSERT_TRUE(world.LoadSceneNow(content::SPLASH_SCENE));
    EXPECT_EQ(Application::targetFrameRate, 60);
    world.Run(3.0f, DT);
    EXPECT_EQ(world.activeScene(), content::SPLASH_SCENE);
    world.Step(DT);
    EXPECT_EQ(world.activeScene(), content::GAME_SCENE);
    EXPECT_EQ(world.Find("SplashSceneManager"), nullptr) << "the splash scene is replaced";
    world.Step(DT);  // the game manager's first frame
    ASSERT_NE(GameManager::instance(), nullptr);
    EXPECT_EQ(GameManager::instance()->startupSteps().size(), 17u);
    EXPECT_EQ(log.Count("sounds synthesised and pictures painted during the splash"), 1);
}
