/*
 * Walks every block of a new game's current pit and checks how the bones inside are placed:
 * height, distance from the block's middle, turn and tilt. The scene fixture supplies the running
 * game; the test only reads the result.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/collectibles/FossilCollectible.h"
#include "game/dig/Dirt.h"
#include "game/dig/DirtArea.h"
#include "game/dig/DirtLevel.h"
#include "game/dig/LevelManager.h"
#include "support/GameScene.h"

using namespace bf;

namespace {
using BuriedBones = test::GameScene;

// A local angle in (-180, 180].
float Signed(float degrees) {
    // Folds by one turn: 350 becomes -10, and -180 becomes 180. Without it a slight tilt to the
    // other side would read as nearly a full circle.
    float a = std::fmod(degrees, 360.0f);
    if (a > 180.0f) a -= 360.0f;
    if (a <= -180.0f) a += 360.0f;
    return a;
}
}  // namespace

TEST_F(BuriedBones, LieJustBelowTheirBlocksTopWithinAUnitOfItsMiddleTurnedAndTilted) {
    // A new game's pit: the grass on top holds nothing, the two layers under it hold bones.
    game::DirtArea* pit = game::LevelManager::instance()->GetCurrentDirtArea();
    ASSERT_NE(pit, nullptr);
    int bones = 0, tilted = 0;
    for (game::DirtLevel* layer : pit->dirtLevels) {
        for (game::Dirt* block : layer->spawnedDirt) {
            const Vec3 at = block->transform()->position();
            for (game::FossilCollectible* bone : block->collectiblesContained) {
                ++bones;
                const Vec3 p = bone->transform()->position();
                EXPECT_NEAR(p.y, at.y - 0.025f, 1e-3f) << "just below the block's height";
                EXPECT_LE(std::hypot(p.x - at.x, p.z - at.z), 1.0f + 1e-4f);
                const Vec3 e = bone->transform()->localEulerAngles();
                // Yaw is kept in [0, 360) for its lower bound, while roll needs a sign for its
                // limit of 18 either way.
                const float yaw = std::fmod(e.y + 360.0f, 360.0f), roll = Signed(e.z);
                EXPECT_GE(yaw, 1.0f - 1e-3f);
                EXPECT_LE(std::abs(roll), 18.0f + 1e-3f);
                tilted += std::abs(roll) > 1.0f ? 1 : 0;
            }
        }
    }
    ASSERT_GT(bones, 20) << "two layers of bones";
    EXPECT_GT(tilted, bones / 2) << "each bone rolled at random within 18 degrees";
}
