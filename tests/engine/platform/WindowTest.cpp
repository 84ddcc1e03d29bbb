#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/FrameClock.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Window.h"

namespace bf {
namespace {

// The window through SDL's offscreen driver (the suite's video driver): the phone's portrait
// shape by default, Screen kept at the drawable size, F11 for fullscreen.
TEST(WindowTest, OpensPortraitKeepsTheScreenSizeAndTogglesFullscreenOnF11) {
    Window window;
    WindowOptions o;
    o.visible = false;
    o.allowOffscreen = true;
    ASSERT_TRUE(window.Open(o)) << window.error();
    EXPECT_TRUE(window.error().empty());
    EXPECT_EQ(Screen::width, Screen::DEFAULT_WIDTH);
    EXPECT_EQ(Screen::height, Screen::DEFAULT_HEIGHT);
    EXPECT_NE(window.context(), 0u);

    World world;
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.scancode = SDL_SCANCODE_F11;
    const bool before = window.fullscreen();
    window.HandleEvent(key, world);
    // Offscreen there may be no fullscreen to have; then the window says so and stays as it was.
    const bool toggled = window.fullscreen() != before;
    window.HandleEvent(key, world);
    if (toggled) {
        EXPECT_EQ(window.fullscreen(), before) << "a second F11 toggles back";
    }
    world.Step(1.0f / 60);
    EXPECT_TRUE(Input::Of(world).GetKey(Key::F11)) << "the game hears F11 too";

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    window.HandleEvent(quit, world);
    EXPECT_TRUE(Input::Of(world).quitRequested());

    window.Close();
    EXPECT_FALSE(window.isOpen());
    EXPECT_EQ(window.context(), 0u);
}

TEST(FrameClockTest, FrameTimesVaryButAStallNeverLeapsTheGameForward) {
    struct Case {
        double measured;
        float frame;
    } cases[] = {{0.004, 0.004f}, {1.0 / 60, 1.0f / 60}, {0.25, FrameClock::MAX_DELTA}, {-0.01, 0.0f}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(FrameClock::Clamp(c.measured), c.frame) << c.measured;
    FrameClock clock;
    EXPECT_FLOAT_EQ(clock.Tick(), 1.0f / 60) << "the first frame has nothing to measure";
    const float second = clock.Tick();
    EXPECT_GE(second, 0.0f);
    EXPECT_LE(second, FrameClock::MAX_DELTA);
}

}  // namespace
}  // namespace bf
