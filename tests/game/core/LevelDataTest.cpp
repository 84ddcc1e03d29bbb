/*
 * Pins down what a copy of a site's record takes along: numbers, names and lists become the copy's
 * own, pets and assets stay shared, and hiring is dropped. A move keeps the hiring, which matters
 * as soon as records sit in a growing vector. The remaining tests check how a helper's capacity
 * and speed follow from its upgrade level and what a new pet holds.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Log.h"
#include "game/core/LevelData.h"

using namespace bf;
using namespace bf::game;

namespace {
// A master record as a designer fills it in: two hired slots, two pets, shared assets.
LevelData MasterRecord() {
    // Each asset below is a newly made object, so equal pointers later can only mean that copy and
    // master share it.
    LevelData d;
    d.loggedDinoEvent = true;
    d.earnMoneyDinoData.kneeStartFill = 0.4f;
    d.earnMoneyDinoData.maxDinofillAmt = 2.5f;
    d.earnMoneyDinoData.dinosaurSubmissionPrefab = std::make_shared<const Template>();
    d.earnMoneyDinoData.dinoBoneSprite = std::make_shared<Sprite>("bones");
    d.levelScienceLabData.dinosaurName = "Crested Runner";
    d.levelScienceLabData.bonesToComplete = 40;
    d.levelScienceLabData.dinosaurAIPrefab = std::make_shared<const Template>();
    d.levelAIData.upgradeCount = {1, 0, 3, 2};
    d.levelAIData.unlockedList = {true, false, true, true};
    d.levelAIData.baseData.nameList = {"Ada", "Bo", "Cy", "Di"};
    d.levelAIData.baseData.baseDigCapacity = 10;
    d.levelAIData.baseData.digCapacityUpgrade = 2;
    for (int i = 0; i < 2; ++i) d.levelPetShopData.petDatas.push_back(std::make_shared<PetData>());
    d.levelTextureData.boneTexture = std::make_shared<Texture>("bone");
    d.levelTextureData.earthTexure = std::make_shared<Texture>("earth");
    return d;
}
}  // namespace

TEST(LevelData, SiteCopyFollowsEachRecordsCopyRule) {
    LevelData master = MasterRecord();
    LevelData site(master);

    EXPECT_TRUE(site.loggedDinoEvent);
    // Hiring never travels with a copy; upgrade levels do.
    for (bool hired : site.levelAIData.unlockedList) EXPECT_FALSE(hired);
    EXPECT_EQ(site.levelAIData.upgradeCount, master.levelAIData.upgradeCount);
    EXPECT_TRUE(master.levelAIData.unlockedList[0]) << "the master keeps its own state";

    // Lists are the copy's own.
    site.levelAIData.upgradeCount[2] = 9;
    site.levelAIData.baseData.nameList[0] = "Renamed";
    EXPECT_EQ(master.levelAIData.upgradeCount[2], 3);
    EXPECT_EQ(master.levelAIData.baseData.nameList[0], "Ada");

    // Pets, templates, sprites and textures are shared.
    ASSERT_EQ(site.levelPetShopData.petDatas.size(), 2u);
    int followerStandIn = 0;  // any address: the follower is only compared, never used
    // The pointer is set through the copy's list and read back through the master's, which shows
    // that both lists lead to the same PetData.
    site.levelPetShopData.petDatas[1]->spawnedPet = reinterpret_cast<Pet*>(&followerStandIn);
    EXPECT_EQ(master.levelPetShopData.petDatas[1]->spawnedPet, reinterpret_cast<Pet*>(&followerStandIn));
    site.levelPetShopData.petDatas.pop_back();
    EXPECT_EQ(master.levelPetShopData.petDatas.size(), 2u) << "the list itself is the copy's own";
    EXPECT_EQ(site.earnMoneyDinoData.dinosaurSubmissionPrefab,
              master.earnMoneyDinoData.dinosaurSubmissionPrefab);
    EXPECT_EQ(site.earnMoneyDinoData.dinoBoneSprite, master.earnMoneyDinoData.dinoBoneSprite);
    EXPECT_EQ(site.earnMoneyDinoData.maxDinofillAmt, 2.5f);
    EXPECT_EQ(site.levelScienceLabData.dinosaurAIPrefab, master.levelScienceLabData.dinosaurAIPrefab);
    EXPECT_EQ(site.levelScienceLabData.dinosaurName, "Crested Runner");
    EXPECT_EQ(site.levelScienceLabData.bonesToComplete, 40);
    EXPECT_EQ(site.levelTextureData.boneTexture, master.levelTextureData.boneTexture);
    EXPECT_EQ(site.levelTextureData.earthTexure, master.levelTextureData.earthTexure);
}

TEST(AIData, EveryCopyDropsHiringAndEveryMoveKeepsIt) {
    AIData hired;
    hired.upgradeCount = {2, 2, 2, 2};
    hired.unlockedList = {true, true, true, true};

    AIData assigned;
    // Assigned on a line of its own so that copy assignment runs; `AIData assigned = hired` would
    // call the copy constructor, which `copied` covers.
    assigned = hired;
    AIData copied(hired);
    for (const AIData* d : {&assigned, &copied}) {
        for (bool h : d->unlockedList) EXPECT_FALSE(h);
        EXPECT_EQ(d->upgradeCount, hired.upgradeCount);
    }

    // A list of sites grows by moving its records: nothing is lost on the way.
    std::vector<LevelData> sites;
    // std::vector moves copyable elements on growth only if their move constructor is noexcept;
    // otherwise it copies them, and each copy would clear the flag set here. LevelData and its
    // members therefore have to stay movable without throwing.
    for (int i = 0; i < 20; ++i) {
        sites.emplace_back();
        sites.back().levelAIData.unlockedList[1] = true;
    }
    for (auto& s : sites) EXPECT_TRUE(s.levelAIData.unlockedList[1]);
}

// Capacity is the base plus the step times the level: 10 + 2 * 3 = 16. Speed works the same way,
// 3.5 + 0.25 * 3 = 4.25; moveSpeedPercentUpgrade is added as an amount, not applied as a
// percentage.
TEST(AIData, CapacityAndSpeedGrowByAbsoluteAmountsPerLevel) {
    struct Case {
        int32_t baseCap, capStep;
        float baseSpeed, speedStep;
        int32_t level;
        int32_t cap;
        float speed;
    } cases[] = {
        {10, 2, 3.5f, 0.25f, 3, 16, 4.25f},
        {10, 2, 3.5f, 0.25f, 2, 14, 4.0f},
        {5, 3, 2.0f, 0.5f, 0, 5, 2.0f},
    };
    for (auto c : cases) {
        AIData d;
        d.baseData.baseDigCapacity = c.baseCap;
        d.baseData.digCapacityUpgrade = c.capStep;
        d.baseData.baseMovementSpeed = c.baseSpeed;
        d.baseData.moveSpeedPercentUpgrade = c.speedStep;
        // Slot 1 alone has a level, so reading another slot's entry would give the base values and
        // fail the first two cases.
        d.upgradeCount = {0, c.level, 0, 0};
        EXPECT_EQ(d.GetCollectibleCap(1), c.cap) << c.level;
        EXPECT_FLOAT_EQ(d.GetSpeed(1), c.speed) << c.level;
    }
}

TEST(AIData, SlotOutsideTheListCountsAsLevelZeroAndIsLogged) {
    LogCapture log;
    AIData d;
    d.baseData.baseDigCapacity = 10;
    d.baseData.digCapacityUpgrade = 2;
    d.baseData.baseMovementSpeed = 3.5f;
    d.baseData.moveSpeedPercentUpgrade = 0.25f;
    // Slots 0 and 1 exist here, so 2 is the first index past the end. If a level of 4 were counted
    // by mistake, the results would be 18 and 4.5 instead of the base values.
    d.upgradeCount = {4, 4};
    for (int slot : {-1, 2, 7}) {
        EXPECT_EQ(d.GetCollectibleCap(slot), 10) << slot;
        EXPECT_FLOAT_EQ(d.GetSpeed(slot), 3.5f) << slot;
    }
    // Three slots, asked once for capacity and once for speed, make six lines: each query logs on
    // its own.
    EXPECT_EQ(log.Count("no upgrade level for helper slot"), 6);
}

TEST(PetData, NewPetHasTheDefaultName) {
    PetData p;
    EXPECT_EQ(p.petName, "defaultName");
    EXPECT_EQ(p.petTier, PetTier::COMMON);
    // A new pet has no follower, template or sprite yet, so these pointers need a check before
    // use.
    EXPECT_EQ(p.spawnedPet, nullptr);
    EXPECT_EQ(p.multiplier, 0.0f);
    EXPECT_EQ(p.rollChance, 0.0f);
    EXPECT_FALSE(p.petPrefab);
    EXPECT_FALSE(p.petSprite);
}
