/*
 * Loads the game scene into a World and checks the dig sites in it: layout and looks, the
 * manager's tuning, the baked navigation surfaces, and pits dug out by a physics body. Each test
 * makes a ScopedDataDir first, because loading reads the data folder, then a GameWorld that steps
 * the scene until it has loaded. The digging tests replace the LevelManager's roll and then repeat
 * Aim and Step: blocks break during the step, and the pit's depth counter tells when a layer is
 * finished. The restart test loads a second GameWorld from the folder the first one saved into.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "content/DigSite.h"
#include "content/Scenes.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/services/FakeAdNetwork.h"
#include "engine/services/FakeHaptics.h"
#include "engine/ui/Text.h"
#include "game/checkpoints/SubmissionCheckPoint.h"
#include "game/core/Const.h"
#include "game/core/SaveManager.h"
#include "game/dig/Bridge.h"
#include "game/dig/Dirt.h"
#include "game/dig/DirtArea.h"
#include "game/dig/DirtLevel.h"
#include "game/dig/Level.h"
#include "game/dig/LevelManager.h"
#include "game/dig/Lift.h"
#include "game/dig/LiftTrigger.h"
#include "game/dig/Portal.h"
#include "support/TestDataDir.h"

using namespace bf;
using namespace bf::game;
using content::DigSiteLayout;

namespace {
constexpr float DT = 1.0f / 60;

// The game scene, started and loaded (a new game or the save in the data folder).
struct GameWorld {
    // Members are built from top to bottom and destroyed in reverse, so the fakes and the log
    // capture are in place before the world exists and outlive it. Keep the world last.
    FakeHaptics haptics;
    Haptics::Override hapticsOverride{haptics};
    // An ad network that never fills: long digs reach the levels of interstitials.
    FakeAdNetwork adNetwork;
    AdNetwork::Override adOverride{adNetwork};
    LogCapture log;
    World world;
    GameWorld() {
        content::RegisterScenes(world);
        world.LoadSceneNow(content::GAME_SCENE);
        // Gives loading at most 600 frames, ten simulated seconds, and stops at the log line.
        // Running out of frames raises no failure here; the test's own checks would then meet a
        // half-loaded scene.
        for (int i = 0; i < 600 && !log.Contains("loading complete"); ++i) world.Step(DT);
    }
    LevelManager* levels() const { return LevelManager::instance(); }
    // The index is not checked, so the site must already be open; site 0 is there once the scene
    // has loaded.
    DirtArea* pit(size_t site = 0) const { return levels()->activeLevelArea[site]->dirtArea; }
};

// Reads the first site's depth straight from the save on disk, so a test compares what was written
// and not what is in memory. The parser is told not to throw: a missing or cut-off file gives -1,
// which equals no depth. Text that parses must hold the whole path down to the number.
int SavedDepth(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    auto doc = nlohmann::json::parse(text.str(), nullptr, false);
    if (doc.is_discarded()) return -1;
    return doc["levelData"]["dirtAreaSaveDataList"][0]["upperDirtLevel"].get<int>();
}

// A small body tagged "Player" that drops onto one block of the active layer after another.
struct Digger {
    GameObject* go;
    Rigidbody* body;
    // Points into the active layer's blocks and is not owned; Aim checks it again before each
    // step.
    Dirt* target = nullptr;
    explicit Digger(World& w) {
        go = w.CreateObject("TestDigger");
        go->tag = Const::PLAYER_TAG;
        body = go->AddComponent<Rigidbody>();
        body->SetMass(1.0f);
        go->AddComponent<SphereCollider>()->SetRadius(0.3f);
    }
    // Call once before each world step. It leaves the body alone while its block is still solid
    // and in the active layer, so that it can fall and break it; otherwise it picks the first
    // standing block. A collider turned trigger counts as broken even if its object is still
    // active.
    void Aim(DirtArea* pit) {
        if (target && target->dirtLevelRef == pit->currentActiveDirtLevel && !target->myCollider->isTrigger())
            return;
        target = nullptr;
        for (Dirt* d : pit->currentActiveDirtLevel->spawnedDirt)
            if (d->gameObject()->activeSelf() && !d->myCollider->isTrigger()) {
                target = d;
                break;
            }
        // No solid block is left while the finished layer gives way to the next, so the body
        // simply keeps falling until a later call finds one.
        if (!target) return;
        // The lift of 0.28 is just less than the 0.3 radius, so the ball starts with its lowest
        // point 0.02 below the block's position and touches it without a long drop.
        body->SetPosition(target->transform()->position() + Vec3(0.0f, 0.28f, 0.0f));
        // Clears the speed gained in the last fall, so every drop starts the same way.
        body->SetVelocity(Vec3(0.0f));
    }
};
}  // namespace

TEST(DigSiteContent, FourSitesStandOneSpacingApartEachDressedInItsOwnLooks) {
    test::ScopedDataDir dir;
    GameWorld g;
    LevelManager* levels = g.levels();
    ASSERT_EQ(levels->levelDatas.size(), 4u);
    // At least one site is open after loading, so four calls ask for more than the cap of four
    // allows; the size check below also shows that the surplus adds nothing.
    for (int i = 0; i < 4; ++i) levels->UnlockNewLevel();
    g.world.Run(2.5f);  // the bridges lay their planks
    ASSERT_EQ(levels->activeLevelArea.size(), 4u);
    // Sets of texture pointers: two sites sharing one texture would leave fewer than four entries.
    std::set<const Texture*> turfs, grasses;
    for (size_t i = 0; i < 4; ++i) {
        Level* site = levels->activeLevelArea[i];
        EXPECT_FLOAT_EQ(site->transform()->position().x, DigSiteLayout::SITE_SPACING * static_cast<float>(i));
        EXPECT_EQ(site->levelIndex(), static_cast<int>(i));
        turfs.insert(site->turfRenderer->texture());
        grasses.insert(site->dirtArea->dirtLevels[0]->spawnedDirt[0]->dirtMeshes[0]->texture());
        EXPECT_EQ(site->dirtArea->dirtLevels.size(), static_cast<size_t>(DigSiteLayout::PIT_LAYERS));
        EXPECT_EQ(site->dirtArea->dirtLevels[0]->spawnedDirt.size(), 64u);
        EXPECT_EQ(site->bridge->bridgeWoodPieces.size(), static_cast<size_t>(DigSiteLayout::BRIDGE_PLANKS));
        EXPECT_EQ(site->GetLevelUnlocker()->isMaxLevelUnlocker, i == 3) << "site " << i;
        // The outer walls stay up only at the two ends of the row: the right one on site 3 and the
        // left one on site 0. Between neighbours the bridge needs both open.
        EXPECT_EQ(site->levelRightCollider->activeSelf(), i == 3) << "site " << i;
        EXPECT_EQ(site->levelLeftCollider->activeSelf(), i == 0) << "site " << i;
        EXPECT_NE(site->GetEarnMoneyCheckPoint(), nullptr);
        // The portal keeps the stations' scene price; each station then sets its own.
        EXPECT_EQ(site->dirtArea->dirtAreaPortal->moneyEarnPerBone, 2);
        // The price per bone is the site's index plus one: 1 on the first site, 4 on the last.
        EXPECT_EQ(site->GetEarnMoneyCheckPoint()->moneyEarnPerBone, static_cast<int>(i) + 1);
    }
    EXPECT_EQ(turfs.size(), 4u);
    EXPECT_EQ(grasses.size(), 4u);
    EXPECT_EQ(SaveManager::instance()->currentSaveFile->levelData.levelUnlockedCount, 4);
}

// Pins the values the scene sets, so an edit to the scene or to a default shows up here.
TEST(DigSiteContent, TheGameScenesLevelManagerHoldsTheGamesTuningValues) {
    test::ScopedDataDir dir;
    GameWorld g;
    const LevelManager* m = g.levels();
    EXPECT_EQ(m->levelCap, 4);
    // Level 2 carries 30 + 3 = 33.
    EXPECT_EQ(m->playerBaseCarryCapacity, 30);
    EXPECT_EQ(m->playerIncrementValueCarryCap, 3);
    EXPECT_EQ(m->playerBaseExpValue, 50);
    EXPECT_EQ(m->playerIncrementExpValue, 5);
    // Chances are percentages, while rolls run from 0 to 1: 50 here means that a roll of up to 0.5
    // hits.
    EXPECT_FLOAT_EQ(m->collectibleChancePercent, 50);
    EXPECT_FLOAT_EQ(m->spawnTwoCollectibleChancePercent, 25);
    EXPECT_FLOAT_EQ(m->spawnThreeCollectibleChancePercent, 10);
    EXPECT_EQ(m->levelToStartGem, 10);
    EXPECT_EQ(m->everyXLevelToTrigger, 2);
    EXPECT_FLOAT_EQ(m->chanceToTriggerGemPercent, 25);
    EXPECT_FLOAT_EQ(m->collectibleGemChancePercent, 50);
    EXPECT_FLOAT_EQ(m->spawnTwoGemCollectibleChancePercent, 25);
    EXPECT_FLOAT_EQ(m->chanceToTriggerGoldPercent, 25);
    EXPECT_FLOAT_EQ(m->collectibleGoldChancePercent, 50);
    EXPECT_FLOAT_EQ(m->spawnTwoGoldCollectibleChancePercent, 25);
    EXPECT_FLOAT_EQ(m->spawnThreeGoldCollectibleChancePercent, 10);
    EXPECT_EQ(m->petBaseCost, 10);
    EXPECT_FLOAT_EQ(m->petIncrementalCost, 2.5f);
    EXPECT_FLOAT_EQ(m->maxPercentage, 100);
    // Must agree with DigSiteLayout::SITE_SPACING, against which the first test checks positions:
    // 0, 64.5, 129 and 193.5.
    EXPECT_FLOAT_EQ(m->levelBetweenOffset, 64.5f);
}

TEST(DigSiteContent, HelpersHaveASurfaceRoundThePitAndOneOnTheFloorUnderTheActiveLayer) {
    test::ScopedDataDir dir;
    GameWorld g;
    Level* site = g.levels()->activeLevelArea[0];
    ASSERT_EQ(site->myNav.size(), 1u);
    EXPECT_GT(site->myNav[0]->polygonCount(), 0);
    NavMeshSurface* pitNav = g.pit()->navMesh;
    ASSERT_TRUE(pitNav->hasData());
    Vec3 lo, hi;
    // Asserted because lo and hi mean nothing unless the surface has been baked.
    ASSERT_TRUE(pitNav->bakedBounds(lo, hi));
    // On the top of the second layer, inside the pit's 16 x 16.
    EXPECT_NEAR(lo.y, -DigSiteLayout::BLOCK, 0.2f);
    EXPECT_GE(lo.x, -DigSiteLayout::PIT_HALF - 0.5f);  // a voxel or two of the walls
    EXPECT_LE(hi.x, DigSiteLayout::PIT_HALF + 0.5f);
    // The log capture starts before the world is built, so these two checks cover the whole of
    // loading.
    EXPECT_FALSE(g.log.Contains("navigation surface 'PitNav' found"));
    EXPECT_FALSE(g.log.Contains("navigation surface 'SiteNav' found"));
}

TEST(DigPitHeadless, ADiggerReachesDepthOneHundredWithTheLiftOnAndTheDepthSurvivesARestart) {
    test::ScopedDataDir dir;
    const std::string save = dir / "PlayerSave";
    // Lives outside the block so that the first world is gone before the second loads, since the
    // managers are reached through a global instance(). Only this number and the save file carry
    // over.
    int reached = 0;
    {
        GameWorld g;
        DirtArea* pit = g.pit();
        ASSERT_EQ(pit->upperCurrentLevel, 0);
        // No bones or coins: at this pace they would lie about by the thousand with nobody to
        // pick them up, and the pit is what is under test.
        g.levels()->rollValue = [] { return 1.0f; };
        std::set<DirtLevel*> activeLayers;
        Digger digger(g.world);
        int depth = 0;
        // The limit is 43200 frames, twelve simulated minutes. Going on while the depth is 100 or
        // less means the loop ends at 101 or deeper.
        for (int frame = 0; frame < 60 * 60 * 12 && pit->upperCurrentLevel <= 100; ++frame) {
            digger.Aim(pit);
            g.world.Step(DT);
            // Runs only in a frame that changed the depth, so the save must already be on disk by
            // the end of that same step.
            if (pit->upperCurrentLevel != depth) {
                depth = pit->upperCurrentLevel;
                activeLayers.insert(pit->currentActiveDirtLevel);
                ASSERT_EQ(SavedDepth(save), depth) << "the save after layer " << depth;
                // Compares both ways: the lift must be off above LIFT_DEPTH as well as on from
                // there down.
                ASSERT_EQ(pit->isLiftOn, depth >= DirtArea::LIFT_DEPTH) << "at depth " << depth;
            }
        }
        reached = pit->upperCurrentLevel;
        ASSERT_GT(reached, 100);
        // Finished layers are reused further down, so the set of pointers stops growing at the
        // number of layers in the pit.
        EXPECT_EQ(activeLayers.size(),
                  static_cast<size_t>(DigSiteLayout::PIT_LAYERS));  // every layer took its turn
        EXPECT_TRUE(pit->liftGO->activeSelf());
        EXPECT_EQ(pit->depthText->text, "Depth " + std::to_string(reached));
        // The digger went down the shaft with the layers it broke.
        EXPECT_LT(digger.go->transform()->position().y, -DigSiteLayout::BLOCK * 99);
    }
    // Uses the same data folder, so this world loads the save instead of starting a new game.
    GameWorld again;
    DirtArea* pit = again.pit();
    EXPECT_EQ(pit->upperCurrentLevel, reached);
    EXPECT_TRUE(pit->isLiftOn);
    EXPECT_TRUE(pit->liftGO->activeSelf());
    EXPECT_FALSE(pit->fullFrame->activeSelf());
    EXPECT_EQ(pit->depthText->text, "Depth " + std::to_string(reached));
    // The layer and the lift's lower trigger are put back by depth alone: both sit reached blocks
    // below the surface.
    EXPECT_NEAR(pit->currentActiveDirtLevel->transform()->position().y, -DigSiteLayout::BLOCK * reached,
                1e-2f);
    EXPECT_NEAR(pit->lift->bottomLiftTrigger->transform()->position().y, -DigSiteLayout::BLOCK * reached,
                1e-2f);
}

TEST(DigPitHeadless, AGoldLayerAnnouncesItselfOnceAndComesBackFullOfCoins) {
    test::ScopedDataDir dir;
    GameWorld g;
    DirtArea* pit = g.pit();
    // 0.2 is within the 0.25 gold layer chance and the 0.5 coin chance, and below the 0.75 from
    // which a block holds two.
    g.levels()->rollValue = [] { return 0.2f; };  // every roll hits, amounts of one
    Digger digger(g.world);
    // Counts every text containing the words, shown or not, while the next lambda wants the exact
    // text and a visible object.
    auto announcements = [&] {
        int n = 0;
        for (Text* t : g.world.FindObjectsOfType<Text>())
            if (t->text.find("GOLD LAYER BELOW!") != std::string::npos) ++n;
        return n;
    };
    auto announcement = [&]() -> Text* {
        for (Text* t : g.world.FindObjectsOfType<Text>())
            if (t->text == "GOLD LAYER BELOW!" && t->gameObject()->activeInHierarchy()) return t;
        return nullptr;
    };
    // The layer active at depth 1. Finishing it brings the pit to depth 2 and rebuilds it as gold,
    // so the pointer is taken before that happens.
    DirtLevel* second = nullptr;
    Text* said = nullptr;
    int shownAt = -1, goneAt = -1, announced = -1;
    // After depth 2 the loop goes on until the announcement has gone, with a minute as the limit.
    // Digging continues meanwhile, and the third layer must not be finished by then.
    for (int frame = 0; frame < 60 * 60 && (pit->upperCurrentLevel < 2 || (said && goneAt < 0)); ++frame) {
        if (pit->upperCurrentLevel == 1 && !second) second = pit->currentActiveDirtLevel;
        digger.Aim(pit);
        g.world.Step(DT);
        if (!said && (said = announcement())) shownAt = frame;
        // The pointer is read after the text disappears, so this relies on the text being switched
        // off and not destroyed.
        if (said && goneAt < 0 && !said->gameObject()->activeInHierarchy()) goneAt = frame;
        if (pit->upperCurrentLevel == 2 && announced < 0) announced = announcements();
    }
    ASSERT_EQ(pit->upperCurrentLevel, 2);
    // The first layer the character finished only counted; the second rolled and hit.
    EXPECT_EQ(pit->playerDuggedLevelAmt, 0);
    EXPECT_EQ(announced, 1);
    // The announcement: font size 10, up for one second.
    ASSERT_NE(said, nullptr);
    EXPECT_FLOAT_EQ(said->fontSize, 10.0f);
    // One second is 60 frames, give or take two.
    EXPECT_NEAR((goneAt - shownAt) * DT, 1.0f, 2 * DT);
    ASSERT_NE(second, nullptr);
    for (Dirt* block : second->spawnedDirt) {
        EXPECT_TRUE(block->isGold);
        EXPECT_TRUE(block->goldVFX->activeSelf());
        // The single coin follows from the 0.2 roll; a gold block holds coins in place of bones.
        EXPECT_EQ(block->collectiblesGoldContained.size(), 1u);
        EXPECT_TRUE(block->collectiblesContained.empty());
    }
}
