#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/Input.h"

using namespace bf;

// Lines after a tap may share its time: the press and those lines act in one frame, the release
// in the next, whatever order the release falls in among later lines.
TEST(InputScript, LinesAfterATapMayShareItsTimeAndTheReleaseFollowsAFrameLater) {
    std::vector<ScriptEvent> events;
    std::string error;
    ASSERT_TRUE(ParseInputScript("1 key Z tap\n1 stick 0.5 0\n1.005 key A down\n2 quit\n", events, error))
        << error;

    World world;
    Input& input = world.Get<Input>();
    input.LoadScript(std::move(events));
    int zDown = -1, zUp = -1, aDown = -1, stick = -1;
    for (int frame = 0; frame < 150 && !input.quitRequested(); ++frame) {
        world.Step(1.0f / 60);
        if (input.GetKeyDown(Key::Z)) zDown = frame;
        if (input.GetKeyUp(Key::Z)) zUp = frame;
        if (input.GetKeyDown(Key::A)) aDown = frame;
        if (stick < 0 && input.hasScriptedStick() && input.scriptedStick().x == 0.5f) stick = frame;
    }
    ASSERT_GE(zDown, 0);
    EXPECT_EQ(stick, zDown) << "the line after the tap acts with its press";
    EXPECT_EQ(zUp, zDown + 1) << "the release a frame later";
    EXPECT_GE(aDown, zDown);
    EXPECT_LE(aDown, zUp);
    EXPECT_TRUE(input.quitRequested());

    EXPECT_FALSE(ParseInputScript("1 key Z tap\n0.5 stick 0 0\n", events, error));
    EXPECT_EQ(error, "line 2: times must not go backwards");
}
