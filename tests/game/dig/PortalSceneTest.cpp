#include <gtest/gtest.h>

#include <cstdio>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "game/collectibles/FossilCollectible.h"
#include "game/core/SaveData.h"
#include "game/core/SaveManager.h"
#include "game/dig/DirtArea.h"
#include "game/dig/LevelManager.h"
#include "game/dig/Portal.h"
#include "game/player/Player.h"
#include "game/player/PlayerController.h"
#include "support/GameScene.h"
#include "support/HeadlessPlay.h"

using namespace bf;

namespace {
constexpr float DT = 1.0f / 60;

// The scene's price of a bone at the first site's portal.
constexpr int PORTAL_PRICE = 2;

// The game scene with its first site's pit set down to depth 1000, where the portal is on, and
// the digger standing on the pit floor in front of the portal's opening (between the ladder and
// the lift on the back wall).
struct PortalAtDepthThousand : test::GameScene {
    game::Portal* portal = nullptr;

    void SetUp() override {
        GameScene::SetUp();
        game::DirtArea* pit = game::LevelManager::instance()->GetCurrentDirtArea();
        ASSERT_NE(pit, nullptr);
        pit->SetDirtLevel(1000);
        ASSERT_TRUE(pit->isPortalOn);
        portal = pit->dirtAreaPortal;
        MoveTo({0.0f, -2001.0f, 1.0f});
        world.Run(1.0f, DT);
        ASSERT_LT(At().y, -2001.5f) << "on the pit floor";
    }
    int Gold() const { return game::Player::instance()->Gold(); }
    bool WalkIn() {
        return Steer(
            {0, 1}, [&] { return portal->unloadingPlayer; }, 3);
    }
};

}  // namespace

TEST_F(PortalAtDepthThousand, WalkingInWithBonesSellsThemAtThePortalsPriceWithoutALiftRide) {
    PickUpBones(5);
    const int gold = Gold();
    ASSERT_TRUE(WalkIn()) << "at " << At().x << ", " << At().z;
    Input::Of(world).SetStick({0, 0});
    EXPECT_TRUE(log.Contains("the portal buys the bag: 5 bones"));
    // One bone every 0.05 s, and every sale pays the portal's price.
    ASSERT_TRUE(Steer(
        {0, 0}, [&] { return Bag() == 0; }, 0.4f))
        << Bag();
    EXPECT_EQ(Gold(), gold + 5 * PORTAL_PRICE);
    EXPECT_EQ(game::SaveManager::instance()->currentSaveFile->playerData.gold, gold + 5 * PORTAL_PRICE);
    EXPECT_FALSE(pc->onLift);
    EXPECT_EQ(pc->liftState, game::LiftState::NONE);
    EXPECT_FALSE(log.Contains("riding the lift"));
}

TEST_F(PortalAtDepthThousand, SellsOneBoneEveryTwentiethOfASecondWithNoTimeCarriedOver) {
    PickUpBones(6);
    ASSERT_TRUE(WalkIn());
    Input::Of(world).SetStick({0, 0});
    const int left = Bag();
    // Frames of 0.04 s: the 0.05 s are reached every second frame, and what lies beyond them is
    // dropped, so four frames sell two bones (three if the rest were carried over).
    for (int i = 0; i < 4; ++i) world.Step(0.04f);
    EXPECT_EQ(Bag(), left - 2);
}

TEST_F(PortalAtDepthThousand, ComingInWithAnEmptyBagSellsNothingUntilTheDiggerComesBackWithBones) {
    ASSERT_TRUE(Steer(
        {0, 1}, [&] { return At().z > 4.5f; }, 3));
    Input::Of(world).SetStick({0, 0});
    world.Run(0.3f, DT);
    EXPECT_FALSE(portal->unloadingPlayer);
    // Bones picked up while standing inside start nothing.
    PickUpBones(3);
    const int gold = Gold();
    world.Run(0.5f, DT);
    EXPECT_FALSE(portal->unloadingPlayer);
    EXPECT_EQ(Bag(), 3);
    EXPECT_EQ(Gold(), gold);

    // Out and back in again: now it sells.
    ASSERT_TRUE(Steer(
        {0, -1}, [&] { return At().z < 1.5f; }, 3));
    ASSERT_TRUE(WalkIn());
    Input::Of(world).SetStick({0, 0});
    ASSERT_TRUE(Steer(
        {0, 0}, [&] { return Bag() == 0; }, 0.5f));
    EXPECT_EQ(Gold(), gold + 3 * PORTAL_PRICE);
}

TEST_F(PortalAtDepthThousand, WalkingOutStopsTheSale) {
    PickUpBones(8);
    ASSERT_TRUE(WalkIn());
    ASSERT_TRUE(Steer(
        {0, -1}, [&] { return !portal->unloadingPlayer; }, 1));
    const int left = Bag();
    EXPECT_GT(left, 0);
    EXPECT_FLOAT_EQ(portal->currentTime, 0.0f);
    Input::Of(world).SetStick({0, 0});
    world.Run(0.5f, DT);
    EXPECT_EQ(Bag(), left);
    EXPECT_TRUE(log.Contains("left the portal with"));
}

TEST_F(PortalAtDepthThousand, WithNowhereToFlyTheSoldBonesLandAtOnceAndGoBackToThePool) {
    portal->flyTarget = nullptr;  // a portal set up without its target
    PickUpBones(3);
    const int gold = Gold();
    ASSERT_TRUE(WalkIn());
    Input::Of(world).SetStick({0, 0});
    ASSERT_TRUE(Steer(
        {0, 0}, [&] { return Bag() == 0; }, 0.4f));
    world.Step(DT);
    EXPECT_EQ(Gold(), gold + 3 * PORTAL_PRICE);
    EXPECT_TRUE(pc->collected.empty());
    for (game::FossilCollectible* bone : picked) {
        EXPECT_FALSE(bone->gameObject()->activeSelf()) << "pooled";
        EXPECT_EQ(bone->fossilID, -1);
        EXPECT_FALSE(bone->flying());
    }
    EXPECT_TRUE(log.Contains("has no flight target"));
}

// ---------------------------------------------------------------- played from a save

namespace {

using PortalPlays = test::HeadlessPlay;

// From the start on the surface: round the pit to the lift and ride it down; then dig the whole
// first layer row by row from the back wall to the front (the layer a loaded pit starts with
// holds nothing), and the next one back from the front, picking its bones up, and at last from
// the middle through the back row into the portal's opening.
std::string DigDownToThePortalScript() {
    std::ostringstream s;
    s << std::fixed << std::setprecision(2);
    s << "4.5 stick 1 0\n6.2 stick 0 1\n9.8 stick -1 0\n10.75 stick 0 -1\n11.5 stick 0 0\n";
    constexpr double ROW = 3.2, STEP = 0.33;
    double t = 14.0;
    s << t << " stick 0 1\n";  // off the carrier up to the back row
    t += 0.22;
    s << t << " stick 1 0\n";
    t += 1.0;
    int d = -1;
    for (int row = 0; row < 8; ++row, d = -d) {
        s << t << " stick " << d << " 0\n";
        t += ROW;
        if (row == 7) break;
        s << t << " stick 0 -1\n";
        t += row < 6 ? STEP : 0.5;  // the last step reaches the front wall
    }
    d = -d;
    for (int row = 0; row < 6; ++row, d = -d) {
        s << t << " stick 0 1\n";
        t += STEP;
        s << t << " stick " << d << " 0\n";
        t += ROW;
    }
    // Back along the dug row to the middle, clear of the lift's bottom end, and on through the
    // back row into the opening.
    s << t << " stick -1 0\n";
    t += ROW * 0.45;
    s << t << " stick 0 1\n";
    t += 1.5;
    s << t << " stick 0 0\n" << t + 1 << " quit\n";
    return s.str();
}

}  // namespace

TEST_F(PortalPlays, FromASaveAtDepthThousandTheDiggerSellsItsBagAtThePortal) {
    // A first run makes the new game's save; the pit is then set down to depth 1000 in it.
    ASSERT_EQ(Play(5, "4.9 quit\n"), 0);
    game::SaveData save = Saved();
    ASSERT_EQ(save.levelData.dirtAreaSaveDataList.size(), 1u);
    save.levelData.dirtAreaSaveDataList[0].upperDirtLevel = 1000;
    Write("PlayerSave", save.ToJson());
    const int gold = save.playerData.gold;

    ASSERT_EQ(Play(75, DigDownToThePortalScript()), 0);
    const std::string log = Log();
    const size_t down = log.find("the lift reached the pit floor");
    const size_t in = log.find("the portal buys the bag: ");
    ASSERT_NE(down, std::string::npos) << log;
    ASSERT_NE(in, std::string::npos) << log;
    EXPECT_LT(down, in);
    int bones = 0;
    ASSERT_EQ(std::sscanf(log.c_str() + in, "the portal buys the bag: %d bones", &bones), 1);
    EXPECT_GT(bones, 0);
    EXPECT_NE(log.find("the bag is sold at site 0", in), std::string::npos) << log.substr(in);
    EXPECT_EQ(log.find("riding the lift up"), std::string::npos) << "the portal started no ride";
    // The last steps through the back row may take the digger out of the opening and in again
    // with bones picked up between: each entry sells the bag, every bone at the portal's price.
    for (size_t at = log.find("the portal buys the bag: ", in + 1); at != std::string::npos;
         at = log.find("the portal buys the bag: ", at + 1)) {
        int more = 0;
        ASSERT_EQ(std::sscanf(log.c_str() + at, "the portal buys the bag: %d bones", &more), 1);
        bones += more;
    }
    EXPECT_EQ(Saved().playerData.gold, gold + bones * PORTAL_PRICE);
}
