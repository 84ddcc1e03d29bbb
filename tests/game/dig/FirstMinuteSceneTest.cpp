#include <gtest/gtest.h>

#include "game/dig/DirtArea.h"
#include "game/dig/LevelManager.h"
#include "game/player/Player.h"
#include "support/GameScene.h"

using namespace bf;

namespace {
// A new game, its tutorial pointing at the pit.
using FirstMinute = test::GameScene;
}  // namespace

// The first layer holds nothing, but its 64 blocks are experience: the 50th brings level 2 and
// a bigger bag; the layer under it holds bones. Both come within the first minute of digging
// by the stick, block after block.
TEST_F(FirstMinute, ANewGameDugByTheStickLevelsUpAndBagsBonesWithinAMinute) {
    game::DirtArea* pit = game::LevelManager::instance()->GetCurrentDirtArea();
    float clock = 0, levelUpAt = -1, layerAt = -1, boneAt = -1;
    const auto note = [&](float) {
        clock += DT;
        if (levelUpAt < 0 && game::Player::instance()->playerLevel > 1) levelUpAt = clock;
        if (boneAt < 0 && Bag() > 0) boneAt = clock;
    };
    EXPECT_TRUE(DigOutTheLayer(pit, 60, note)) << "the first layer is still standing after a minute";
    layerAt = clock;
    EXPECT_EQ(pit->upperCurrentLevel, 1);
    DigOutTheLayer(pit, 60 - clock, note);
    SCOPED_TRACE(::testing::Message() << "level 2 at " << levelUpAt << " s, the first layer done at "
                                      << layerAt << " s, the first bone at " << boneAt << " s");
    EXPECT_GE(levelUpAt, 0.0f) << "no level-up in the first minute";
    EXPECT_LT(levelUpAt, layerAt) << "level 2 comes while the empty first layer is dug";
    EXPECT_GE(boneAt, layerAt) << "a bone in the bag in the first minute, from the second layer";
    EXPECT_GE(game::Player::instance()->maxCarryCapacity, 33) << "level 2 carries 30 + 3";
}
