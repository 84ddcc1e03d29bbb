/*
 * Checks the pause panel with keys and taps as the engine's input receives them: stopping and
 * resuming the game, switching the sound and quitting. Escape and Tap each send a press and a
 * release with a frame after both, so input is handled before the test looks at the result. The
 * buttons are found by fixed screen positions, which have to follow the panel if its layout moves.
 */
#include <gtest/gtest.h>

#include "content/Scenes.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/services/FakeHaptics.h"
#include "engine/ui/Text.h"
#include "game/player/PlayerController.h"
#include "game/services/AudioManager.h"
#include "game/ui/PausePanel.h"
#include "support/GameScene.h"
#include "support/TestDataDir.h"

using namespace bf;

namespace {

constexpr float DT = 1.0f / 60;
// The panel's buttons on the headless 540 x 1170 screen, pixels from the top-left corner.
const Vec2 RESUME{270, 530};
const Vec2 SOUND{270, 615};
const Vec2 QUIT{270, 700};

// The game scene as it ships, started and loaded from a new save; keys and taps as a player
// gives them.
struct PauseScene : test::GameScene {
    game::PausePanel* pause = nullptr;

    void SetUp() override {
        GameScene::SetUp();
        pause = world.FindObjectOfType<game::PausePanel>();
        ASSERT_NE(pause, nullptr);
    }
    // The release gets its own frame so that the next call counts as a new press and can close the
    // panel again.
    void Escape() {
        Input::Of(world).PressKey(Key::Escape);
        world.Step(DT);
        Input::Of(world).ReleaseKey(Key::Escape);
        world.Step(DT);
    }
    // Down and up fall in separate frames at the same point, which makes a full click. It has to
    // work with the time scale at zero too, since the panel is up only then.
    void Tap(Vec2 p) {
        Input::Of(world).PushPointer(PointerEventType::Down, p);
        world.Step(DT);
        Input::Of(world).PushPointer(PointerEventType::Up, p);
        world.Step(DT);
    }
};

}  // namespace

TEST_F(PauseScene, EscapeStopsTheGameUntilResumeOrEscapeAgain) {
    EXPECT_FALSE(pause->panel->activeInHierarchy());
    Escape();
    ASSERT_TRUE(pause->paused());
    EXPECT_TRUE(pause->panel->activeInHierarchy());
    EXPECT_EQ(world.timeScale(), 0.0f);
    // The stick does nothing while paused.
    const Vec3 before = At();
    // Half a second of full stick must leave the digger in place, up to rounding.
    Input::Of(world).SetStick({0, 1});
    world.Run(0.5f, DT);
    EXPECT_NEAR(glm::distance(At(), before), 0.0f, 1e-4f);
    // Let go before resuming; otherwise the held stick would move him as soon as time runs again.
    Input::Of(world).ClearStick();

    Tap(RESUME);
    EXPECT_FALSE(pause->paused());
    EXPECT_FALSE(pause->panel->activeInHierarchy());
    EXPECT_EQ(world.timeScale(), 1.0f);
    Input::Of(world).SetStick({0, 1});
    world.Run(0.5f, DT);
    // Measured from the position taken during the pause, which still holds because he has not
    // moved since. The same push for the same time now has to carry him over a unit.
    EXPECT_GT(glm::distance(At(), before), 1.0f) << "walks again";
    Input::Of(world).ClearStick();

    Escape();
    EXPECT_TRUE(pause->paused());
    Escape();
    EXPECT_FALSE(pause->paused());
    EXPECT_EQ(world.timeScale(), 1.0f);
}

TEST_F(PauseScene, TheSoundButtonSwitchesMusicAndEffectsTogether) {
    game::AudioManager* audio = game::AudioManager::instance();
    ASSERT_NE(audio, nullptr);
    // Fatal, because each expectation below counts the switches from sound being on.
    ASSERT_FALSE(audio->BgmMute());
    Escape();
    EXPECT_EQ(pause->soundText->text, "SOUND: ON");
    Tap(SOUND);
    EXPECT_TRUE(audio->BgmMute());
    EXPECT_TRUE(audio->SfxMute());
    EXPECT_EQ(pause->soundText->text, "SOUND: OFF");
    Tap(SOUND);
    EXPECT_FALSE(audio->BgmMute());
    EXPECT_FALSE(audio->SfxMute());
    EXPECT_EQ(pause->soundText->text, "SOUND: ON");
    EXPECT_TRUE(pause->paused()) << "the panel stays up";
}

TEST_F(PauseScene, QuitEndsTheGameAsTheWindowsCloseButtonDoes) {
    Escape();
    // Checked before the tap, so the request can only come from the button. Quitting merely raises
    // this flag here; the world stays alive and can still be read.
    EXPECT_FALSE(Input::Of(world).quitRequested());
    Tap(QUIT);
    EXPECT_TRUE(Input::Of(world).quitRequested());
    EXPECT_TRUE(log.Contains("quit from the pause panel"));
}
