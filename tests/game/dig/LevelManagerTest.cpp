/*
 * Tests LevelManager on its own, without the game scene. The roll and bridge tests need no sites:
 * they call the manager directly, with the roll pinned or seeded, or with a list of bridge ends.
 * The DigSites tests build bare sites from code, call Initialize, then unlock or load and look at
 * walls, planks, colliders and unlockers. Initialize is left to each test so that it can change
 * levelDatas first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "game/checkpoints/SubmissionCheckPoint.h"
#include "game/dig/Bridge.h"
#include "game/dig/Level.h"
#include "game/dig/LevelManager.h"

using namespace bf;
using namespace bf::game;

namespace {
constexpr float DT = 1.0f / 60;

// A bare dig site: walls, a bridge of three hidden planks with its colliders off, and a level
// unlocker.
GameObject* BuildSite(Transform* parent) {
    // Returns the root, which carries the Level, so both the manager's prefab and the fixture's
    // first site can come from this one builder.
    auto* go = GameObject::Create("Site", parent);
    auto* level = go->AddComponent<Level>();
    level->levelLeftCollider = GameObject::Create("LeftWall", go->transform());
    level->levelRightCollider = GameObject::Create("RightWall", go->transform());
    auto* bridgeGo = GameObject::Create("Bridge", go->transform());
    level->bridge = bridgeGo->AddComponent<Bridge>();
    level->bridge->collidersGO = GameObject::Create("BridgeColliders", bridgeGo->transform());
    // Colliders and planks start switched off, so a test that finds them on knows the manager did
    // it.
    level->bridge->collidersGO->SetActive(false);
    for (int i = 0; i < 3; ++i) {
        auto* plank = GameObject::Create("Plank", bridgeGo->transform());
        // Planks lie at x 0, 1 and 2 with y 0, the height the load test expects them to rest at.
        plank->transform()->SetLocalPosition({static_cast<float>(i), 0.0f, 0.0f});
        plank->SetActive(false);
        level->bridge->bridgeWoodPieces.push_back(plank->transform());
    }
    // The only checkpoint on the site, so GetLevelUnlocker() has no other to return.
    auto* unlocker =
        GameObject::Create("LevelUnlocker", go->transform())->AddComponent<SubmissionCheckPoint>();
    unlocker->unlock = true;
    unlocker->unlockLevel = true;
    level->submissionCheckPoints.push_back(unlocker);
    return go;
}

struct DigSites : ::testing::Test {
    World w;
    LevelManager* manager = nullptr;

    void SetUp() override {
        manager = w.CreateObject("LevelManager")->AddComponent<LevelManager>();
        manager->levelPrefab = std::make_shared<const Template>(BuildSite);
        // Four records match the default cap of four sites; tests that need another limit resize
        // this before Initialize.
        manager->levelDatas.resize(4);
        // The first site is placed by hand, as a scene would do it; the manager builds only those
        // after it.
        Level* first = w.Instantiate(BuildSite)->GetComponent<Level>();
        manager->activeLevelArea.push_back(first);
    }
};
}  // namespace

TEST(LevelManagerRolls, ThresholdsAtTheirBoundsWithDefaultTuning) {
    World w;
    auto* m = w.CreateObject("LevelManager")->AddComponent<LevelManager>();
    m->Initialize();
    // One roll method, the number it is fed and the result it must give. Names ending in a
    // question mark are yes or no rolls with 1 for a hit; gold and gem layer rolls work the same
    // way.
    struct Case {
        const char* roll;
        float r;
        int expected;
    };
    // The amount thresholds are one minus their shares: 0.75 for two, 0.9 for three.
    const std::vector<Case> cases = {
        {"bones?", 0.0f, 1},     {"bones?", 0.5f, 1},       {"bones?", 0.50001f, 0},
        {"bones", 0.0f, 1},      {"bones", 0.7499f, 1},     {"bones", 0.75f, 2},
        {"bones", 0.8999f, 2},   {"bones", 0.9f, 3},        {"bones", 1.0f, 3},
        {"gems?", 0.5f, 1},      {"gems?", 0.50001f, 0},    {"gems", 0.7499f, 1},
        {"gems", 0.75f, 2},      {"gems", 1.0f, 2},         {"coins?", 0.5f, 1},
        {"coins?", 0.50001f, 0}, {"coins", 0.7499f, 1},     {"coins", 0.75f, 2},
        {"coins", 0.9f, 3},      {"goldLayer", 0.25f, 1},   {"goldLayer", 0.25001f, 0},
        {"gemLayer", 0.25f, 1},  {"gemLayer", 0.25001f, 0}, {"goldLayer", 1.0f, 0},
    };
    for (const Case& c : cases) {
        // Captures the number by value, so the stored function does not depend on the loop
        // variable.
        m->rollValue = [r = c.r] { return r; };
        std::string roll = c.roll;
        // No roll returns -1, so a misspelt name in the table fails instead of passing unnoticed.
        int got = -1;
        if (roll == "bones?") got = m->RollCollectibleSpawnChance();
        if (roll == "bones") got = m->RollCollectibleFossilSpawnAmt();
        if (roll == "gems?") got = m->RollCollectibleGemSpawnChance();
        if (roll == "gems") got = m->RollCollectibleGemSpawnAmt();
        if (roll == "coins?") got = m->RollCollectibleGoldSpawnChance();
        if (roll == "coins") got = m->RollCollectibleGoldSpawnAmt();
        if (roll == "goldLayer") got = m->RollGoldLevel();
        if (roll == "gemLayer") got = m->RollGemLevel();
        EXPECT_EQ(got, c.expected) << c.roll << " at " << c.r;
    }
}

TEST(LevelManagerRolls, SeededBoneAmountsFollowTheTable) {
    // A fixed seed keeps the sequence the same from run to run; rollValue is left as it is.
    World w(7);
    auto* m = w.CreateObject("LevelManager")->AddComponent<LevelManager>();
    m->Initialize();
    // Indexed by the amount rolled, 1 to 3, so slot 0 stays empty.
    int counts[4] = {};
    int holding = 0;
    const int N = 20000;
    for (int i = 0; i < N; ++i) {
        holding += m->RollCollectibleSpawnChance();
        ++counts[m->RollCollectibleFossilSpawnAmt()];
    }
    // The margin of 0.02 is 400 of 20000 rolls, more than five standard deviations for an even
    // chance.
    EXPECT_NEAR(holding / double(N), 0.5, 0.02);
    EXPECT_NEAR(counts[1] / double(N), 0.75, 0.02);
    // Two bones come from rolls between 0.75 and 0.9, hence 0.15 and not the tuning's 0.25.
    EXPECT_NEAR(counts[2] / double(N), 0.15, 0.02);
    EXPECT_NEAR(counts[3] / double(N), 0.10, 0.02);
}

TEST(LevelManagerBridges, CrossingsCountOnlyWhenLeavingByTheOtherEnd) {
    using D = BridgeDirection;
    // A starting site, the bridge ends touched in order, and the site and on-bridge state after
    // the last.
    struct Case {
        int start;
        std::vector<D> points;
        int expected;
        bool onBridge;
    };
    // The first touch steps onto the bridge and the second steps off. From site 0, left then right
    // moves to 1; left then left turns back and stays at 0. From site 1, right then left returns
    // to 0. A single touch changes no site and leaves onBridge set.
    const std::vector<Case> cases = {
        {0, {D::LEFT, D::RIGHT}, 1, false},
        {0, {D::LEFT, D::LEFT}, 0, false},
        {1, {D::RIGHT, D::LEFT}, 0, false},
        {1, {D::RIGHT, D::RIGHT}, 1, false},
        {0, {D::LEFT, D::RIGHT, D::LEFT, D::RIGHT}, 2, false},
        {0, {D::LEFT}, 0, true},
    };
    for (const Case& c : cases) {
        // A new world for each case, so an unfinished crossing cannot leak into the next one.
        World w;
        auto* m = w.CreateObject("LevelManager")->AddComponent<LevelManager>();
        m->currentLevel = c.start;
        for (D d : c.points) m->OnEnterBridgePoint(d);
        EXPECT_EQ(m->currentLevel, c.expected) << "case from " << c.start << " with " << c.points.size();
        EXPECT_EQ(m->onBridge, c.onBridge);
    }
}

TEST_F(DigSites, LastPossibleSiteGetsAMaxLevelUnlockerAndNoFifthSiteIsBuilt) {
    // A fifth record makes the cap, and not the data, the limit under test.
    manager->levelDatas.resize(5);
    manager->Initialize();
    // Three calls fill the row from the first site; the other two must add nothing.
    for (int i = 0; i < 5; ++i) manager->UnlockNewLevel();
    ASSERT_EQ(manager->activeLevelArea.size(), 4u);  // levelCap 4, even with five records
    for (int i = 0; i < 4; ++i) {
        auto* unlocker = manager->activeLevelArea[static_cast<size_t>(i)]->GetLevelUnlocker();
        ASSERT_NE(unlocker, nullptr);
        EXPECT_EQ(unlocker->isMaxLevelUnlocker, i == 3) << "site " << i;
    }
}

TEST_F(DigSites, UnlockingLaysTheBridgeThenOpensTheWay) {
    manager->Initialize();
    // The new site exists as soon as the call returns; only the planks need time.
    manager->UnlockNewLevel();
    ASSERT_EQ(manager->activeLevelArea.size(), 2u);
    Level* first = manager->activeLevelArea[0];
    Level* second = manager->activeLevelArea[1];
    // The new site's left side opens at once, while the old site's right wall blocks the way until
    // the bridge can carry the player.
    EXPECT_FALSE(second->levelLeftCollider->activeSelf());
    EXPECT_FLOAT_EQ(second->transform()->position().x, 64.5f);
    EXPECT_TRUE(first->levelRightCollider->activeSelf());  // still laying planks
    // At 0.25 s the third plank is still to come; at 0.35 s, after the next run, the 0.3 s of
    // laying are over.
    w.Run(0.25f);
    EXPECT_TRUE(first->levelRightCollider->activeSelf());
    w.Run(0.1f);  // three planks, 0.1 s apart
    EXPECT_FALSE(first->levelRightCollider->activeSelf());
    for (Transform* plank : first->bridge->bridgeWoodPieces) EXPECT_TRUE(plank->gameObject()->activeSelf());
}

TEST_F(DigSites, LoadingThreeSitesRebuildsThemWithBridgesBuiltAndUnlockersHidden) {
    manager->Initialize();
    LevelSaveData save;
    // The count includes the first site, so loading builds two more.
    save.levelUnlockedCount = 3;
    save.dirtAreaSaveDataList.resize(3);
    // One assignment fills all four lists, with true for site 1 alone; the logged event is the one
    // checked below.
    save.monumentsUnlocked = save.helperHubsUnlocked = save.petHubsUnlocked =
        save.loggedDinoEventList = {false, true, false};
    save.aiShopSaveData.resize(3);
    // Third site, second helper: unlocked, with two upgrades.
    save.aiShopSaveData[2].aiShopSaveData[1] = {true, 2, false};
    save.checkPointUnlockAmtDataList.resize(3);
    save.checkPointSubmittedAmtDataList.resize(3);
    manager->OnLoad(save);

    ASSERT_EQ(manager->activeLevelArea.size(), 3u);
    const float xs[] = {0.0f, 64.5f, 129.0f};
    for (size_t i = 0; i < 3; ++i) {
        Level* site = manager->activeLevelArea[i];
        EXPECT_FLOAT_EQ(site->transform()->position().x, xs[i]) << "site " << i;
        EXPECT_EQ(site->levelIndex(), static_cast<int>(i));
        // A site with a neighbour on its right has its wall down, bridge colliders on and unlocker
        // hidden and marked as used. The last site is the reverse.
        const bool hasNext = i < 2;
        EXPECT_EQ(site->levelRightCollider->activeSelf(), !hasNext) << "site " << i;
        EXPECT_EQ(site->bridge->collidersGO->activeSelf(), hasNext) << "site " << i;
        EXPECT_EQ(site->GetLevelUnlocker()->gameObject()->activeSelf(), !hasNext) << "site " << i;
        EXPECT_EQ(site->GetLevelUnlocker()->unlocked, hasNext) << "site " << i;
        EXPECT_EQ(site->levelLeftCollider->activeSelf(), i == 0) << "site " << i;
        EXPECT_EQ(site->myLevelData.loggedDinoEvent, i == 1);
    }
    // No time has passed since OnLoad, so a loaded bridge must stand complete at once instead of
    // being laid plank by plank.
    for (Transform* plank : manager->activeLevelArea[1]->bridge->bridgeWoodPieces) {
        EXPECT_TRUE(plank->gameObject()->activeSelf());
        EXPECT_FLOAT_EQ(plank->localPosition().y, 0.0f);
    }
    const AIData& ai = manager->activeLevelArea[2]->myLevelData.levelAIData;
    EXPECT_TRUE(ai.unlockedList[1]);
    EXPECT_FALSE(ai.unlockedList[0]);
    // Stops the test before the index below could run past the end.
    ASSERT_GT(ai.upgradeCount.size(), 1u);
    EXPECT_EQ(ai.upgradeCount[1], 2);
    // Nothing is checked after this; it takes the loaded sites through one ordinary frame.
    w.Step(DT);
}

TEST_F(DigSites, NoLevelDataLeftMeansNoNewSite) {
    // With a single record the data runs out before the cap does. Unlocking and loading a save
    // that claims two sites must both leave just the first.
    manager->levelDatas.resize(1);
    manager->Initialize();
    manager->UnlockNewLevel();
    LevelSaveData save;
    save.levelUnlockedCount = 2;
    manager->OnLoad(save);
    EXPECT_EQ(manager->activeLevelArea.size(), 1u);
    EXPECT_EQ(manager->GetCurrentLevel(), manager->activeLevelArea[0]);
    // An index past the open sites must give null instead of reading outside the list.
    manager->currentLevel = 3;
    EXPECT_EQ(manager->GetCurrentLevel(), nullptr);
}
