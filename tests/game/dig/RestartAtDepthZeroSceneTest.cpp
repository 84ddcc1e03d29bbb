#include <gtest/gtest.h>

#include "game/dig/DirtArea.h"
#include "game/dig/LevelManager.h"
#include "support/GameScene.h"

using namespace bf;

namespace {

// The game started again from the save of a game whose first pit is not dug yet (depth 0).
struct RestartedAtDepthZero : test::GameScene {
    game::DirtArea* pit = nullptr;
    void SetUp() override {
        saved = NewGame();
        GameScene::SetUp();
        pit = game::LevelManager::instance()->GetCurrentDirtArea();
        ASSERT_NE(pit, nullptr);
        ASSERT_EQ(pit->upperCurrentLevel, 0);
    }
};

}  // namespace

// The grass holds nothing; the layers under it keep the bones they were built with, so digging
// through the grass and the first layer under it fills the bag as in a game never stopped.
TEST_F(RestartedAtDepthZero, TheLayersUnderTheGrassStillHoldTheirBones) {
    ASSERT_TRUE(DigOutTheLayer(pit)) << "the grass";
    EXPECT_EQ(Bag(), 0);
    ASSERT_TRUE(DigOutTheLayer(pit)) << "the first layer under it";
    world.Run(1.5f, DT);  // the last bones land at the digger's feet and are picked up
    EXPECT_GT(Bag(), 0);
    EXPECT_EQ(pit->upperCurrentLevel, 2);
}
