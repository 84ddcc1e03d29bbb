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

// A new game past its tutorial: the digger on the grass in front of the pit fills its bag of 30 and meets one
// more bone it cannot take, so the guidance line to the station is drawn.
struct FullBagGuidance : test::GameScene {
    void SetUp() override {
        saved = NewGame();
        GameScene::SetUp();
        station = game::LevelManager::instance()->GetCurrentLevel()->GetEarnMoneyCheckPoint();
        ASSERT_NE(station, nullptr);
        MoveTo(Vec3(-4.0f, 0.1f, -12.0f));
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

// The line ends on the selling pad, and a digger that walks by the stick to where it ends sells
// its bones there.
TEST_F(FullBagGuidance, TheLineEndsOnTheSellingPadWhereTheBonesAreSold) {
    const Vec3 end = pc->playerLineRenderer->positions().back();
    // The station's selling volume: the only one on it that takes bones from the player.
    const Bounds pad = station->GetComponent<Collider>()->bounds();
    SCOPED_TRACE(::testing::Message() << "the line ends at (" << end.x << ", " << end.z << ")");
    EXPECT_GT(end.x, pad.min().x + 0.5f);
    EXPECT_LT(end.x, pad.max().x - 0.5f);
    EXPECT_GT(end.z, pad.min().z + 0.5f) << "the line ends short of the pad";
    EXPECT_LT(end.z, pad.max().z - 0.5f) << "the line ends beyond the pad, in the plinth";

    const auto there = [&] { return std::hypot(At().x - end.x, At().z - end.z) < 0.3f; };
    for (float t = 0; t < 15 && !there(); t += DT) {
        const Vec2 to(end.x - At().x, end.z - At().z);
        Input::Of(world).SetStick(to / std::max(1.0f, std::hypot(to.x, to.y)));
        world.Step(DT);
    }
    ASSERT_TRUE(there()) << "the digger stopped at (" << At().x << ", " << At().z << ")";
    EXPECT_TRUE(Steer(
        {0, 0}, [&] { return Bag() == 0; }, 5))
        << Bag() << " bones still in the bag";
    EXPECT_EQ(game::Player::instance()->Gold(), 30) << "30 bones at 1 gold each";
}
