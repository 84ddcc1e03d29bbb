#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/render/LineRenderer.h"
#include "game/checkpoints/SubmissionCheckPoint.h"
#include "game/collectibles/CollectibleManager.h"
#include "game/dig/Level.h"
#include "game/dig/LevelManager.h"
#include "game/player/Player.h"
#include "support/GameScene.h"

using namespace bf;

namespace {

// A new game past its tutorial: the digger on the grass beside the pit's left side (where a
// player going round the pit from the ladder heads for the station) fills its bag of 30 and
// meets one more bone it cannot take, so the guidance line to the station is drawn.
struct FullBagGuidance : test::GameScene {
    void SetUp() override {
        saved = NewGame();
        GameScene::SetUp();
        station = game::LevelManager::instance()->GetCurrentLevel()->GetEarnMoneyCheckPoint();
        ASSERT_NE(station, nullptr);
        MoveTo(Vec3(-9.5f, 0.1f, 0.0f));
        world.Run(0.5f, DT);
        PickUpBones(30);
        auto* extra = game::CollectibleManager::instance()->SpawnFossilCollectible(At() + Vec3(0, 0.3f, 0), 0,
                                                                                   nullptr, nullptr);
        ASSERT_NE(extra, nullptr);
        extra->DoJump();
        world.Run(1.0f, DT);
        ASSERT_TRUE(pc->playerLineRenderer->gameObject()->activeSelf()) << "no guidance with a full bag";
    }
    game::SubmissionCheckPoint* station = nullptr;
};

}  // namespace

// The line ends on the selling pad, nothing stands across it, and a digger that walks by the
// stick straight along it to where it ends sells its bones there.
TEST_F(FullBagGuidance, TheLineEndsOnTheSellingPadWhereTheBonesAreSold) {
    const Vec3 end = pc->playerLineRenderer->positions().back();
    // The station's selling volume: the only one on it that takes bones from the player.
    const Bounds pad = station->GetComponent<Collider>()->bounds();
    SCOPED_TRACE(::testing::Message() << "the line ends at (" << end.x << ", " << end.z << ")");
    EXPECT_GT(end.x, pad.min().x + 0.5f);
    EXPECT_LT(end.x, pad.max().x - 0.5f);
    EXPECT_GT(end.z, pad.min().z + 0.5f) << "the line ends short of the pad";
    EXPECT_LT(end.z, pad.max().z - 0.5f) << "the line ends beyond the pad, in the plinth";

    // Straight along the line: nothing stands in the way.
    const Vec2 way(end.x - At().x, end.z - At().z);
    const float length = std::hypot(way.x, way.y);
    const auto there = [&] { return std::hypot(At().x - end.x, At().z - end.z) < 0.5f; };
    ASSERT_TRUE(Steer(way / length, there, length / 7.0f + 1.0f))
        << "walking straight along the line the digger stopped at (" << At().x << ", " << At().z << ")";
    EXPECT_TRUE(Steer(
        {0, 0}, [&] { return Bag() == 0; }, 5))
        << Bag() << " bones still in the bag";
    EXPECT_EQ(game::Player::instance()->Gold(), 30) << "30 bones at 1 gold each";
}
