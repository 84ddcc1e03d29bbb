#include <gtest/gtest.h>

#include <string>

#include "engine/physics/Collider.h"
#include "game/checkpoints/SubmissionCheckPoint.h"
#include "game/core/SaveManager.h"
#include "game/dig/Level.h"
#include "game/dig/LevelManager.h"
#include "game/player/Player.h"
#include "support/GameScene.h"

using namespace bf;
using game::SubmissionCheckPoint;

namespace {

// An unlock pad of the first site and what it costs there.
struct Priced {
    const char* name;
    bool SubmissionCheckPoint::*kind;
    int price;
};

const Priced PADS[] = {
    {"HelperHub", &SubmissionCheckPoint::helperHub, 25},
    {"PetHub", &SubmissionCheckPoint::petHub, 150},
    {"ScienceLab", &SubmissionCheckPoint::monument, 250},
    {"NextSite", &SubmissionCheckPoint::unlockLevel, 300},
};

// A new game whose purse holds exactly the price of one of the first site's unlock pads; the
// digger walks onto the pad and stays on it.
struct PayingExactlyThePrice : test::GameScene, ::testing::WithParamInterface<Priced> {
    SubmissionCheckPoint* pad = nullptr;

    void SetUp() override {
        GameScene::SetUp();
        for (SubmissionCheckPoint* cp :
             game::LevelManager::instance()->activeLevelArea.at(0)->submissionCheckPoints)
            if (cp && cp->*GetParam().kind) pad = cp;
        ASSERT_NE(pad, nullptr);
        ASSERT_FALSE(pad->unlocked);
    }
    static game::Player& Purse() { return *game::Player::instance(); }
    void WalkOntoThePad() {
        const Vec3 c = pad->unlockCollider->bounds().center;
        MoveTo({c.x, 0.0f, c.z});
    }
};

}  // namespace

TEST_P(PayingExactlyThePrice, CompletesThePurchaseAndEmptiesThePurse) {
    const int price = GetParam().price;
    ASSERT_EQ(pad->myUnlockCost, price);
    Purse().AddGold(price, false);
    ASSERT_EQ(Purse().Gold(), price);
    WalkOntoThePad();
    // The payment speeds up tick by tick; its last tick takes only what is left of the price.
    ASSERT_TRUE(RunUntil([&] { return pad->moneyReceived >= price; }, 20))
        << pad->moneyReceived << " of " << price << " paid, " << Purse().Gold() << " gold left";
    EXPECT_EQ(pad->moneyReceived, price);
    EXPECT_EQ(Purse().Gold(), 0);
    EXPECT_EQ(game::SaveManager::instance()->currentSaveFile->playerData.gold, 0);
    world.Run(3.0f, DT);
    EXPECT_TRUE(pad->unlocked);
    EXPECT_EQ(Purse().Gold(), 0);
}

TEST_P(PayingExactlyThePrice, OneCoinShortLeavesThePadLockedAndLosesNoGold) {
    // A tick larger than what is left in the purse moves nothing: what is not paid stays the
    // player's.
    const int price = GetParam().price;
    Purse().AddGold(price - 1, false);
    WalkOntoThePad();
    world.Run(20.0f, DT);
    EXPECT_FALSE(pad->unlocked);
    EXPECT_LT(pad->moneyReceived, price);
    EXPECT_EQ(pad->moneyReceived + Purse().Gold(), price - 1);
}

INSTANTIATE_TEST_SUITE_P(FirstSitePads, PayingExactlyThePrice, ::testing::ValuesIn(PADS),
                         [](const auto& info) { return std::string(info.param.name); });
