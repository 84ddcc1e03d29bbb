#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "game/dig/DirtArea.h"
#include "game/dig/LevelManager.h"
#include "support/GameScene.h"

using namespace bf;

namespace {

// The game scene from a save whose first pit is 65 layers deep (its active layer's top at -130,
// its floor at -132). The digger digs its way to the ladder on the back wall (x -5), climbs to a
// height, and is pushed sideways off the rungs towards the left wall (x -8), into the corner the
// back row makes with it. The case is how high above the floor its feet are on the rungs.
struct LettingGoIntoTheShaftCorner : test::GameScene, ::testing::WithParamInterface<float> {
    void SetUp() override {
        saved = NewGame();
        saved->levelData.dirtAreaSaveDataList[0].upperDirtLevel = 65;
        GameScene::SetUp();
        ASSERT_EQ(game::LevelManager::instance()->GetCurrentDirtArea()->upperCurrentLevel, 65);
    }
};

}  // namespace

TEST_P(LettingGoIntoTheShaftCorner, LeavesTheDiggerInThePit) {
    const float feet = -132.0f + GetParam();
    MoveTo({-5.0f, -129.5f, 5.0f});  // onto the block in front of the ladder: it breaks
    world.Run(1.0f, DT);
    ASSERT_TRUE(Steer(
        {0, 1}, [&] { return pc->onLadder; }, 2));
    ASSERT_TRUE(Steer(
        {0, 1}, [&] { return At().y >= feet; }, 3));
    Steer(
        {0, 0}, [] { return false; }, 0.2f);
    ASSERT_TRUE(Steer(
        {-1, 0}, [&] { return !pc->onLadder; }, 0.5f))
        << "let go of the ladder";
    // Held against the wall for a second: the wall stops it, and it stays at the layer's height.
    for (float t = 0; t < 1.0f; t += DT) {
        world.Step(DT);
        ASSERT_GT(At().x, -8.0f) << "through the left wall at " << At().x << ", " << At().y << ", " << At().z;
        ASSERT_LT(At().z, 8.0f) << "through the back wall";
        ASSERT_GT(At().y, -132.2f) << "under the floor";
        ASSERT_LT(At().y, -128.0f) << "thrown up the shaft to " << At().y;
    }
}

INSTANTIATE_TEST_SUITE_P(FeetAbove, LettingGoIntoTheShaftCorner, ::testing::Values(0.5f, 2.0f, 2.2f, 3.0f),
                         [](const auto& info) {
                             return "TheFloorByTenths" +
                                    std::to_string(static_cast<int>(info.param * 10 + 0.5f));
                         });
