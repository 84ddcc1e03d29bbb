#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/dig/DirtArea.h"
#include "game/dig/LevelManager.h"
#include "game/player/Player.h"
#include "support/GameScene.h"

using namespace bf;

namespace {

// A new game, its tutorial pointing at the pit: the digger is steered by the stick in columns
// back and forth across the pit's 8 x 8 blocks (two units each, middles from -7 to 7), layer
// after layer, the way a new player sweeps it.
struct FirstMinute : test::GameScene {
    float clock = 0;
    void WalkTo(float x, float z) {
        for (float s = 0; s < 4; s += DT) {
            const Vec2 to(x - At().x, z - At().z);
            if (std::hypot(to.x, to.y) < 0.4f) return;
            Input::Of(world).SetStick(to / std::max(1.0f, std::hypot(to.x, to.y)));
            world.Step(DT);
            clock += DT;
            Note();
        }
    }
    void Note() {
        if (levelUpAt < 0 && game::Player::instance()->playerLevel > 1) levelUpAt = clock;
        if (layerAt < 0 && game::LevelManager::instance()->GetCurrentDirtArea()->upperCurrentLevel >= 1)
            layerAt = clock;
        if (boneAt < 0 && Bag() > 0) boneAt = clock;
    }
    float levelUpAt = -1, layerAt = -1, boneAt = -1;
};

}  // namespace

// The first layer holds nothing, but its 64 blocks are experience: the 50th brings level 2 and
// a bigger bag; the layer under it holds bones. Both come within the first minute of digging.
TEST_F(FirstMinute, ANewGameDugByTheStickLevelsUpAndBagsBonesWithinAMinute) {
    for (int col = 0; clock < 60 && (boneAt < 0 || levelUpAt < 0); col = (col + 1) % 8) {
        const float x = -7.0f + 2.0f * static_cast<float>(col);
        WalkTo(x, col % 2 == 0 ? -7.0f : 7.0f);
        WalkTo(x, col % 2 == 0 ? 7.0f : -7.0f);
    }
    SCOPED_TRACE(::testing::Message() << "level 2 at " << levelUpAt << " s, the first layer done at "
                                      << layerAt << " s, the first bone at " << boneAt << " s");
    EXPECT_GE(levelUpAt, 0.0f) << "no level-up in the first minute";
    EXPECT_GE(boneAt, 0.0f) << "no bone in the bag in the first minute";
    EXPECT_LT(levelUpAt, layerAt) << "level 2 comes while the empty first layer is dug";
    EXPECT_EQ(game::Player::instance()->maxCarryCapacity, 33) << "level 2 carries 30 + 3";
}
