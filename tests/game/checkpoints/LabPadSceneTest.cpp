#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "engine/physics/Collider.h"
#include "engine/render/LineRenderer.h"
#include "game/checkpoints/SubmissionCheckPoint.h"
#include "game/core/SaveData.h"
#include "game/dig/Level.h"
#include "game/dig/LevelManager.h"
#include "game/player/Player.h"
#include "support/CaseNames.h"
#include "support/GameScene.h"

using namespace bf;
using game::SubmissionCheckPoint;

namespace {

// The game scene on a save with the second site bought (its bridge laid) and 1000 gold in the
// purse: the digger walks over the bridge onto the second site, whose science lab is still shut.
struct OntoTheNextSite : test::GameScene {
    void SetUp() override {
        game::SaveData save = NewGame();
        save.playerData.gold = 1000;
        save.AddSite();
        saved = std::move(save);
        GameScene::SetUp();
        ASSERT_EQ(game::LevelManager::instance()->activeLevelArea.size(), 2u);
        lab = Site(1)->GetMonumentCheckPoint();
        ASSERT_NE(lab, nullptr);
        ASSERT_FALSE(lab->unlocked);
    }
    static game::Level* Site(int i) { return game::LevelManager::instance()->activeLevelArea.at(i); }
    // Where the digger stands, in the second site's own frame.
    Vec3 OnSecondSite() const { return Site(1)->transform()->InverseTransformPoint(At()); }
    // On the first site's bridge, just past its start, `across` from the middle of the deck
    // (the deck is 4 wide between its rails).
    void OnTheBridge(float across) {
        const Vec3 at = Site(0)->transform()->TransformPoint(Vec3(27.0f, 0.1f, 10.0f + across));
        MoveTo(at);
        pc->transform()->SetPosition(at);
        world.Run(0.5f, DT);
    }
    int32_t Gold() const { return game::Player::instance()->Gold(); }
    SubmissionCheckPoint* lab = nullptr;
};

struct Lane {
    const char* what;
    float across;
};

struct WalkingStraightOn : OntoTheNextSite, ::testing::WithParamInterface<Lane> {};

}  // namespace

// Straight on off the bridge, along any part of its width, past the science lab's hall and its
// donation pad to the back of the pit: the purse keeps every coin.
TEST_P(WalkingStraightOn, OffTheBridgePaysNothingIntoTheScienceLab) {
    OnTheBridge(GetParam().across);
    const float startZ = OnSecondSite().z;
    ASSERT_TRUE(Steer(
        {1, 0}, [&] { return At().x > Site(1)->transform()->position().x - 9.0f; }, 20))
        << "the digger got no further than " << OnSecondSite().x;
    Steer(
        {0, 0}, [] { return false; }, 2.0f);
    EXPECT_NEAR(OnSecondSite().z, startZ, 0.5f) << "the walk kept to its lane";
    EXPECT_EQ(Gold(), 1000);
    EXPECT_EQ(lab->moneyReceived, 0);
    EXPECT_FALSE(lab->unloadingPlayer);
}

INSTANTIATE_TEST_SUITE_P(Cases, WalkingStraightOn,
                         ::testing::Values(Lane{"middle of the deck", 0.0f}, Lane{"by the near rail", -1.5f},
                                           Lane{"by the far rail", 1.5f}),
                         test::NameFromWhat());

// Off the lane towards the camera, onto the lab's price pad: the payments start.
TEST_F(OntoTheNextSite, WalkingOntoTheLabsPadStillPays) {
    OnTheBridge(0.0f);
    const Vec3 pad = Site(1)->transform()->InverseTransformPoint(lab->unlockCollider->bounds().center);
    ASSERT_TRUE(Steer(
        {1, 0}, [&] { return OnSecondSite().x > pad.x; }, 20))
        << OnSecondSite().x;
    ASSERT_TRUE(Steer(
        {0, -1}, [&] { return OnSecondSite().z < pad.z; }, 5))
        << OnSecondSite().z;
    Steer(
        {0, 0}, [] { return false; }, 3.0f);
    EXPECT_GT(lab->moneyReceived, 0);
    EXPECT_EQ(Gold(), 1000 - lab->moneyReceived);
}

namespace {

// A game in its tutorial, the helper hub bought and 240 gold saved for the science lab: the
// digger sells a bag of 30 at the station of the first site, which brings the purse to 270 and
// draws the line to the lab's price.
struct SavingForTheLab : test::GameScene {
    void SetUp() override {
        game::SaveData save = NewGame();
        save.playerData.gold = 240;
        save.tutorialSaveData = {false, true, true, false, false, false};
        saved = std::move(save);
        GameScene::SetUp();
        game::Level* site = game::LevelManager::instance()->GetCurrentLevel();
        lab = site->GetMonumentCheckPoint();
        ASSERT_NE(lab, nullptr);
        MoveTo(site->transform()->TransformPoint(Vec3(-10.0f, 0.1f, -14.0f)));
        world.Run(0.5f, DT);
        PickUpBones(30);
        Transform* station = site->GetEarnMoneyCheckPoint()->transform();
        ASSERT_TRUE(Steer(
            {-1, 0}, [&] { return At().x < station->position().x + 0.5f; }, 5));
        ASSERT_TRUE(Steer(
            {0, 0}, [&] { return Bag() == 0; }, 5))
            << "the bag is not sold";
        world.Run(0.5f, DT);
    }
    SubmissionCheckPoint* lab = nullptr;
};

}  // namespace

// The line drawn to the science lab's price ends over its pad, and walking to its end stands
// the digger on the pad, paying.
TEST_F(SavingForTheLab, TheLineToTheLabsPriceLeadsOntoItsPad) {
    ASSERT_EQ(game::Player::instance()->Gold(), 270);
    ASSERT_TRUE(pc->playerLineRenderer->gameObject()->activeSelf()) << "no line to the lab";
    const Vec3 end = pc->playerLineRenderer->positions().back();
    const Bounds pad = lab->unlockCollider->bounds();
    EXPECT_TRUE(end.x > pad.min().x && end.x < pad.max().x && end.z > pad.min().z && end.z < pad.max().z)
        << "the line ends at (" << end.x << ", " << end.z << "), the pad spans (" << pad.min().x << ", "
        << pad.min().z << ")-(" << pad.max().x << ", " << pad.max().z << ")";
    // Round the ads station's kennel, which stands across the straight way, then on to the end.
    ASSERT_TRUE(Steer(
        {1, 0}, [&] { return At().x > end.x + 3.0f; }, 3));
    ASSERT_TRUE(Steer(
        {0, 1}, [&] { return At().z > 3.0f; }, 4));
    const Vec2 way(end.x - At().x, end.z - At().z);
    const float length = std::sqrt(way.x * way.x + way.y * way.y);
    Steer(
        way / length, [&] { return std::hypot(At().x - end.x, At().z - end.z) < 0.5f; },
        length / 7.0f + 1.0f);
    Steer(
        {0, 0}, [] { return false; }, 2.0f);
    EXPECT_TRUE(At().x > pad.min().x && At().x < pad.max().x && At().z > pad.min().z && At().z < pad.max().z)
        << "the digger stopped off the pad at (" << At().x << ", " << At().z << ")";
    EXPECT_GT(lab->moneyReceived, 0);
}
