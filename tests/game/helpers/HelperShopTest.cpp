#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/SaveData.h"
#include "game/core/SaveManager.h"
#include "game/helpers/ScienceLabButton.h"
#include "game/services/AdsManager.h"
#include "support/CaseNames.h"
#include "support/GameScene.h"
#include "tests/game/helpers/HelperFixture.h"

using namespace bf;
using namespace bf::game;
using bf::test::HelperScene;

namespace {

bool Shown(const Component* c) {
    return c && c->gameObject()->activeInHierarchy();
}
bool Shown(const GameObject* go) {
    return go && go->activeInHierarchy();
}

struct HelperShop : HelperScene {
    void SetUp() override { LoadGame(3); }
    AIData& Data() { return Site()->myLevelData.levelAIData; }
    const AISaveData& SavedSlot(int slot) {
        return SaveManager::instance()
            ->currentSaveFile->levelData.aiShopSaveData[0]
            .aiShopSaveData[static_cast<size_t>(slot)];
    }
    // The entry whose advert button is up, or -1.
    int AdvertEntry() {
        int found = -1;
        for (int i = 0; i < Const::MAX_AI_LEVEL; ++i)
            if (Shown(Entry(i)->adsButton)) {
                EXPECT_EQ(found, -1) << "one advert offer at a time";
                EXPECT_FALSE(Shown(Entry(i)->helperButton)) << "the advert replaces the gold button";
                found = i;
            }
        return found;
    }
};

}  // namespace

// Walking onto the helper hub's entrance opens the shop; every entry is filled for its slot,
// and each opening writes the save once per slot (the saved routes are applied again).
TEST_F(HelperShop, OpensAtTheEntranceFilledForEverySlotAndSavesEachSlotOnce) {
    SetGold(1000);
    UnlockHub();
    const int32_t before = SaveManager::instance()->writeCount;
    WalkIntoTheShop();
    ASSERT_TRUE(Shop()->isOpen());
    EXPECT_EQ(SaveManager::instance()->writeCount - before, 4);
    for (int i = 0; i < 4; ++i) {
        HelperUI* e = Entry(i);
        EXPECT_EQ(e->helperNameText->text, Data().baseData.nameList[static_cast<size_t>(i)]);
        EXPECT_EQ(e->helperFlavourText->text, Data().baseData.descList[static_cast<size_t>(i)]);
        EXPECT_EQ(e->helperHeaderButtonText->text, "HIRE");
        EXPECT_FALSE(Shown(e->unlockedObject));
    }
    // A second walk-in while it is open changes nothing.
    WalkIntoTheShop();
    EXPECT_EQ(SaveManager::instance()->writeCount - before, 4);
    // The close button closes it.
    Shop()->closeButton->Click();
    world.Run(0.6f, DT);
    EXPECT_FALSE(Shop()->isOpen());
    EXPECT_FALSE(Shown(Shop()->blackBG));
}

// Hiring for gold: the price leaves the wallet, the slot's helper appears and sets off, the
// entry shows its level and upgrade price, and the slot is saved hired.
TEST_F(HelperShop, HiresForGoldAndTheHelperSetsOff) {
    Data().baseData.baseUnlockCost = 250;
    SetGold(300);
    WalkIntoTheShop();
    HelperUI* e = Entry(2);
    e->SetButtonState(false);
    e->helperButton->Click();
    EXPECT_EQ(Gold(), 50);
    EXPECT_TRUE(Data().unlockedList[2]);
    ASSERT_EQ(Site()->spawnedAI.size(), 1u);
    EXPECT_EQ(Site()->spawnedAI[0]->myShopIndex, 2);
    EXPECT_TRUE(SavedSlot(2).unlocked);
    EXPECT_EQ(e->helperHeaderButtonText->text, "LVL 0");
    EXPECT_TRUE(Shown(e->unlockedObject));
    EXPECT_FALSE(Shown(e->helperNameText));
    // Too little gold left for another hire: the other entries' gold buttons are off, and a
    // press does nothing.
    EXPECT_FALSE(Entry(0)->helperButton->IsInteractable());
    Entry(0)->SetButtonState(false);
    Entry(0)->helperButton->Click();
    EXPECT_FALSE(Data().unlockedList[0]);
    EXPECT_EQ(Gold(), 50);
    // Gold coming in turns them on again.
    Player::instance()->AddGold(500, false, false);
    EXPECT_TRUE(Entry(0)->helperButton->IsInteractable());
}

// Hiring by advert costs nothing and brings the gold button back on that entry.
TEST_F(HelperShop, HiresByAdvertForNoGold) {
    AdsManager::instance()->skipAds = true;
    SetGold(0);
    WalkIntoTheShop();
    const int slot = AdvertEntry();
    ASSERT_GE(slot, 0);
    Entry(slot)->adsButton->Click();
    EXPECT_TRUE(Data().unlockedList[static_cast<size_t>(slot)]);
    EXPECT_EQ(Gold(), 0);
    ASSERT_EQ(Site()->spawnedAI.size(), 1u);
    EXPECT_TRUE(Shown(Entry(slot)->helperButton));
    EXPECT_FALSE(Shown(Entry(slot)->adsButton));
    EXPECT_TRUE(SavedSlot(slot).unlocked);
}

namespace {

struct PriceCase {
    const char* what;
    int site;
    std::vector<int32_t> prices;  // before each upgrade
};
// 2^site x 100 x 1.1^upgrades, rounded (the doubling comes before the rounding).
const PriceCase PRICE_CASES[] = {
    {"first site", 0, {100, 110, 121, 133, 146}},
    {"second site", 1, {200, 220, 242, 266, 293}},
};
struct ShopPrices : HelperShop, ::testing::WithParamInterface<PriceCase> {};

}  // namespace

TEST_P(ShopPrices, UpgradesCostMoreEachTime) {
    const PriceCase& c = GetParam();
    Data().baseData.baseUpgradeCost = 100;
    Data().unlockedList[1] = true;
    SetGold(100000);
    WalkIntoTheShop();
    HelperUI* e = Entry(1);
    e->Initialize(&Data(), 1, c.site, false);
    for (size_t k = 0; k < c.prices.size(); ++k) {
        EXPECT_EQ(e->upgradeCost, c.prices[k]) << c.what << ", upgrade " << k;
        EXPECT_EQ(e->helperButtonText->text, std::to_string(c.prices[k]) + "<sprite name=ui_goldicon>");
        const int32_t gold = Gold();
        e->helperButton->Click();
        EXPECT_EQ(gold - Gold(), c.prices[k]);
        EXPECT_EQ(Data().upgradeCount[1], static_cast<int32_t>(k) + 1);
    }
    EXPECT_EQ(e->helperHeaderButtonText->text, "LVL 5");
}

INSTANTIATE_TEST_SUITE_P(Sites, ShopPrices, ::testing::ValuesIn(PRICE_CASES), bf::test::NameFromWhat{});

namespace {

struct OfferCase {
    const char* what;
    std::vector<int32_t> upgrades;
    int offered;
};
const OfferCase OFFER_CASES[] = {
    {"all level", {0, 0, 0, 0}, 0},
    {"tie goes to the lower slot", {2, 1, 1, 3}, 1},
    {"last is cheapest", {3, 3, 3, 2}, 3},
};
struct ShopOffer : HelperShop, ::testing::WithParamInterface<OfferCase> {};

}  // namespace

// With all four hired, the advert offers the cheapest upgrade.
TEST_P(ShopOffer, WithAllHiredGoesToTheCheapestUpgrade) {
    const OfferCase& c = GetParam();
    for (int i = 0; i < 4; ++i) {
        Data().unlockedList[static_cast<size_t>(i)] = true;
        Data().upgradeCount[static_cast<size_t>(i)] = c.upgrades[static_cast<size_t>(i)];
    }
    WalkIntoTheShop();
    EXPECT_EQ(AdvertEntry(), c.offered) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Offers, ShopOffer, ::testing::ValuesIn(OFFER_CASES), bf::test::NameFromWhat{});

// While slots are still to hire, the advert offers one of them.
TEST_F(HelperShop, TheAdvertOffersASlotStillToHire) {
    Data().unlockedList[0] = Data().unlockedList[2] = true;
    WalkIntoTheShop();
    const int offered = AdvertEntry();
    EXPECT_TRUE(offered == 1 || offered == 3) << offered;
}

// An upgrade applies at once to the slot's running helper: capacity and speed.
TEST_F(HelperShop, AnUpgradeReachesTheRunningHelper) {
    Data().unlockedList[0] = true;
    AINavMesh* helper = Hire(0);
    const int cap = helper->collectibleCap;
    const float speed = helper->mySpeed;
    SetGold(100000);
    WalkIntoTheShop();
    Entry(0)->helperButton->Click();
    EXPECT_EQ(helper->collectibleCap, cap + Data().baseData.digCapacityUpgrade);
    EXPECT_FLOAT_EQ(helper->mySpeed, speed + Data().baseData.moveSpeedPercentUpgrade);
    EXPECT_EQ(SavedSlot(0).upgradeCount, 1);
    EXPECT_EQ(Entry(0)->carryCapText->text,
              "+" + std::to_string(cap + Data().baseData.digCapacityUpgrade) + "%");
}

// The route button of a hired slot waits for the science lab: hidden, with the locked-lab icon,
// while the lab is locked; once it is open, pressing it sends the helper to the lab and saves it.
TEST_F(HelperShop, TheRouteButtonWaitsForTheScienceLab) {
    Data().unlockedList[1] = true;
    AINavMesh* helper = Hire(1);
    WalkIntoTheShop();
    HelperUI* e = Entry(1);
    EXPECT_FALSE(Shown(e->scienceLabButton));
    EXPECT_TRUE(Shown(e->lockedScienceLabIcon));
    EXPECT_FALSE(Shown(Entry(0)->lockedScienceLabIcon)) << "not on a slot still to hire";

    Shop()->closeButton->Click();
    world.Run(0.6f, DT);
    Site()->GetMonumentCheckPoint()->LoadUnlocked(true, 0);
    WalkIntoTheShop();
    ASSERT_TRUE(Shown(e->scienceLabButton));
    EXPECT_FALSE(Shown(e->lockedScienceLabIcon));
    EXPECT_TRUE(helper->submitMoney);
    e->scienceLabButton->scienceButton->Click();
    EXPECT_FALSE(helper->submitMoney);
    EXPECT_TRUE(SavedSlot(1).monumentRoute);
    // Reopened, the saved route is shown and kept.
    Shop()->closeButton->Click();
    world.Run(0.6f, DT);
    WalkIntoTheShop();
    EXPECT_TRUE(e->scienceLabButton->isOn);
    EXPECT_FALSE(helper->submitMoney);
}

namespace {

// A saved game whose first site's helper hub is open and whose second helper is hired and
// upgraded `upgrades` times (the save keeps up to 1000).
struct UpgradedFarFromASave : HelperShop, ::testing::WithParamInterface<int> {
    void SetUp() override {
        SaveData save;
        ASSERT_TRUE(SaveData::Parse(test::NEW_GAME_SAVE, save).ok);
        save.levelData.helperHubsUnlocked[0] = true;
        AISaveData& slot = save.levelData.aiShopSaveData[0].aiShopSaveData[1];
        slot.unlocked = true;
        slot.upgradeCount = GetParam();
        std::ofstream(data / "PlayerSave") << save.ToJson();
        LoadGame(3);
    }
};

}  // namespace

// 100 x 1.1^200 and 100 x 1.1^1000 are far beyond what a purse holds: the price stops at the top
// of the gold range, shown as it is, and only a full purse could pay it; a press with less
// moves no gold and upgrades nothing.
TEST_P(UpgradedFarFromASave, ThePriceStopsAtTheTopOfTheGoldRange) {
    constexpr int32_t TOP = 2147483647;
    ASSERT_EQ(Data().upgradeCount[1], GetParam());
    SetGold(1000000);
    WalkIntoTheShop();
    HelperUI* e = Entry(1);
    e->SetButtonState(false);
    EXPECT_EQ(e->upgradeCost, TOP);
    EXPECT_EQ(e->helperButtonText->text, "2147483647<sprite name=ui_goldicon>");
    EXPECT_EQ(e->helperHeaderButtonText->text, "LVL " + std::to_string(GetParam()));
    EXPECT_FALSE(e->helperButton->IsInteractable());
    e->helperButton->Click();
    EXPECT_EQ(Gold(), 1000000);
    EXPECT_EQ(Data().upgradeCount[1], GetParam());
    EXPECT_EQ(SavedSlot(1).upgradeCount, GetParam());
    // A purse at the top of the range pays it, and the next price stays there.
    SetGold(TOP);
    ASSERT_TRUE(e->helperButton->IsInteractable());
    e->helperButton->Click();
    EXPECT_EQ(Gold(), 0);
    EXPECT_EQ(SavedSlot(1).upgradeCount, GetParam() + 1);
    EXPECT_EQ(e->upgradeCost, TOP);
}

INSTANTIATE_TEST_SUITE_P(Upgrades, UpgradedFarFromASave, ::testing::Values(200, 1000));
