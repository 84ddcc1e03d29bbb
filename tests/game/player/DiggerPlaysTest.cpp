#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "content/Scenes.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Platform.h"
#include "engine/services/FakeHaptics.h"
#include "engine/ui/FloatingJoystick.h"
#include "game/core/SaveData.h"
#include "game/core/SaveManager.h"
#include "game/dig/DirtArea.h"
#include "game/dig/LevelManager.h"
#include "game/player/PlayerController.h"
#include "support/HeadlessPlay.h"

using namespace bf;

namespace {

// The whole game played headless from the splash, steered by an input script the way a person
// steers the stick; what happened is read back from the log and the save file in its data
// folder.
using DiggerPlays = test::HeadlessPlay;

// From the start on the surface in front of the pit: into the pit, up and down its rows until
// fifty blocks have given the second level, then to the ladder on the back wall and up it.
std::string DigThenClimbScript() {
    std::ostringstream s;
    s << "4.5 stick 0 1\n"    // into the pit (the game is playable after splash and loading)
      << "5.6 stick 1 0\n";  // the first row
    float t = 6.9f;
    for (int row = 0; t < 22.0f; ++row) {
        s << t << " stick 0 1\n";  // the next row
        t += 0.3f;
        s << t << " stick " << (row % 2 == 0 ? -1 : 1) << " 0\n";
        t += 2.5f;
    }
    s << "22.0 stick -1 0\n"    // to the ladder's side of the pit
      << "22.37 stick 0 1\n"    // up against the back wall: the ladder
      << "25 stick 0 0\n"
      << "26 quit\n";
    return s.str();
}

}  // namespace

TEST_F(DiggerPlays, DigsUntilTheSecondLevelAndClimbsTheLadderOutOfThePit) {
    ASSERT_EQ(Play(30, DigThenClimbScript()), 0);
    const std::string log = Log();
    EXPECT_NE(log.find("player level 2"), std::string::npos) << log;
    EXPECT_NE(log.find("climbing the ladder up"), std::string::npos);
    const size_t out = log.find("climbed out of the pit onto");
    ASSERT_NE(out, std::string::npos) << log;
    EXPECT_GT(log.find("player level 2"), 0u);
    EXPECT_LT(log.find("player level 2"), out) << "levelled up in the pit, then climbed out";

    game::SaveData save = Saved();
    EXPECT_EQ(save.playerData.playerLevel, 2);
    EXPECT_GE(save.playerData.currentExp, 0);
    EXPECT_LT(save.playerData.currentExp, 55);
}

TEST_F(DiggerPlays, FromASaveAtDepthHundredRidesTheLiftDownAndUp) {
    // A first run makes the new game's save; the pit is then set down to depth 100 in it.
    ASSERT_EQ(Play(5, "4.9 quit\n"), 0);
    game::SaveData save = Saved();
    ASSERT_EQ(save.levelData.dirtAreaSaveDataList.size(), 1u);
    save.levelData.dirtAreaSaveDataList[0].upperDirtLevel = 100;
    Write("PlayerSave", save.ToJson());

    // Round the pit's right side to the lift behind it, down towards the pit into its top end,
    // then, on the pit floor, back into its bottom end.
    const std::string script =
        "4.5 stick 1 0\n6.2 stick 0 1\n9.8 stick -1 0\n10.75 stick 0 -1\n11.5 stick 0 0\n"
        "14.5 stick 0 1\n16 stick 0 0\n21 quit\n";
    ASSERT_EQ(Play(22, script), 0);
    const std::string log = Log();
    const size_t down = log.find("riding the lift down");
    const size_t floor = log.find("the lift reached the pit floor at (5.0, -199.0, 7.0)");
    const size_t up = log.find("riding the lift up");
    const size_t exit = log.find("stepped off the lift onto (5.0, 0.0, 11.0)");
    ASSERT_NE(down, std::string::npos) << log;
    ASSERT_NE(floor, std::string::npos) << log;
    ASSERT_NE(up, std::string::npos) << log;
    ASSERT_NE(exit, std::string::npos) << log;
    EXPECT_LT(down, floor);
    EXPECT_LT(floor, up);
    EXPECT_LT(up, exit);
    EXPECT_EQ(Saved().levelData.dirtAreaSaveDataList[0].upperDirtLevel, 100);
}

// ---------------------------------------------------------------- the lift

namespace {

constexpr float DT = 1.0f / 60;

// The game scene with its first site dug down to depth 100, where the lift is on; the stick is
// steered by where the character is, the way a person steers it.
struct LiftAtDepthHundred : ::testing::Test {
    test::ScopedDataDir data;
    FakeHaptics haptics;
    Haptics::Override hapticsOverride{haptics};
    LogCapture log;
    World world;
    game::PlayerController* pc = nullptr;

    void SetUp() override {
        content::RegisterScenes(world);
        ASSERT_TRUE(world.LoadSceneNow(content::GAME_SCENE));
        world.Run(game::SaveManager::LOADING_SECONDS + 0.25f, DT);
        game::DirtArea* pit = game::LevelManager::instance()->GetCurrentDirtArea();
        ASSERT_NE(pit, nullptr);
        pit->SetDirtLevel(game::DirtArea::LIFT_DEPTH);
        ASSERT_TRUE(pit->isLiftOn);
        pc = game::PlayerController::instance();
        world.Run(0.25f, DT);
    }
    Vec3 At() const { return pc->transform()->position(); }
    // Holds the stick at `stick` until `done` or `seconds`; true when `done` came.
    template <class F>
    bool Steer(Vec2 stick, F done, float seconds) {
        Input::Of(world).SetStick(stick);
        for (float t = 0; t < seconds; t += DT) {
            if (done()) return true;
            world.Step(DT);
        }
        return done();
    }
};

}  // namespace

TEST_F(LiftAtDepthHundred, RidesDownIntoThePitAndBackUpToTheExit) {
    // Round the pit's right side to the surface behind it, then in front of the lift.
    ASSERT_TRUE(Steer({1, 0}, [&] { return At().x >= 11.5f; }, 4));
    ASSERT_TRUE(Steer({0, 1}, [&] { return At().z >= 10.5f; }, 6));
    ASSERT_TRUE(Steer({-1, 0}, [&] { return At().x <= 5.0f; }, 3));
    const float surface = At().y;
    // Walking towards the pit into the lift's top end starts the ride down.
    ASSERT_TRUE(Steer({0, -1}, [&] { return pc->onLift; }, 3)) << "at " << At().x << ", " << At().z;
    EXPECT_EQ(pc->liftState, game::LiftState::DOWN);
    EXPECT_TRUE(pc->joyStick->paused());
    ASSERT_TRUE(Steer({0, 0}, [&] { return !pc->onLift; }, 4));
    EXPECT_TRUE(log.Contains("the lift reached the pit floor"));
    EXPECT_LT(At().y, surface - 1.5f) << "down in the pit";
    EXPECT_TRUE(pc->onDirt);
    EXPECT_EQ(pc->transform()->localScale(), Vec3(1.0f));
    EXPECT_FALSE(pc->joyStick->paused());
    world.Run(0.5f, DT);

    // Back into the lift's bottom end: the ride up ends at the exit on the surface.
    ASSERT_TRUE(Steer({0, 1}, [&] { return pc->onLift; }, 3)) << "at " << At().x << ", " << At().z;
    EXPECT_EQ(pc->liftState, game::LiftState::UP);
    ASSERT_TRUE(Steer({0, 0}, [&] { return !pc->onLift && pc->liftControl; }, 6));
    EXPECT_TRUE(log.Contains("stepped off the lift onto"));
    world.Run(0.3f, DT);
    EXPECT_NEAR(At().y, surface, 0.1f);
    EXPECT_GT(At().z, 10.0f) << "at the exit behind the pit";
    EXPECT_EQ(pc->liftState, game::LiftState::NONE);
    EXPECT_FALSE(pc->joyStick->paused());
    EXPECT_FALSE(pc->myRB->isKinematic());
    EXPECT_EQ(pc->transform()->localScale(), Vec3(1.0f));
}
