/*
 * Digs small pits through a rig and checks the cycle behind them: blocks break, a full count
 * finishes the layer, and the pit moves that layer under the stack, raises the depth and activates
 * the next one. Layers and their blocks are reused, so the tests hold pointers across a recycle
 * and look at what the same object has become. Depth also drives the label, frames, ladder, lift
 * and portal, whether it was dug or restored by SetDirtLevel. Gold and gem layers depend on an
 * injected roll, which makes chance repeatable.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/collectibles/FossilCollectible.h"
#include "game/core/Const.h"
#include "game/dig/PitRig.h"

using namespace bf;
using namespace bf::game;
using bf::test::PitRig;

namespace {
constexpr float DT = 1.0f / 60;

// Heights under the pit are in pit units, as r.layerHeight() is; world positions are in units of
// PitRig::BLOCK.
float LocalY(Component* c) {
    return c->transform()->localPosition().y;
}
}  // namespace

TEST(DirtLayer, TenByTenBreaksNinetyNineWithTheAnimationAndTheLastFinishesTheLayer) {
    PitRig r(10, 10);
    r.Initialize();
    DirtLevel* layer = r.active();
    ASSERT_EQ(layer->spawnedDirt.size(), 100u);
    r.BreakLayer();
    for (size_t i = 0; i < 99; ++i) {
        EXPECT_EQ(layer->spawnedDirt[i]->prevAnimString, Const::ANIMATE_DIRT_BREAK) << "block " << i;
        EXPECT_TRUE(layer->spawnedDirt[i]->breakPending());
    }
    // The hundredth block completes the count, so it gets neither the break animation nor a
    // pending hide: its layer is about to be rebuilt.
    EXPECT_NE(layer->spawnedDirt[99]->prevAnimString, Const::ANIMATE_DIRT_BREAK);
    EXPECT_FALSE(layer->spawnedDirt[99]->breakPending());
    // The count is full while the depth is still 0. The recycle waits for the following steps, so
    // code that runs in between sees a finished layer that is still the active one.
    EXPECT_EQ(layer->dirtBroken, 100);
    EXPECT_EQ(r.pit->upperCurrentLevel, 0);  // recycled a frame later
    r.w.Step(DT);
    r.w.Step(DT);
    EXPECT_EQ(r.pit->upperCurrentLevel, 1);
    EXPECT_NE(r.active(), layer);
}

TEST(DirtLayer, BlocksBreakOnlyForThePlayerOrAHelperAndOnlyOnTheActiveLayer) {
    PitRig r;
    r.Initialize();
    Dirt* activeBlock = r.active()->spawnedDirt[0];
    DirtLevel* below = r.pit->dirtLevels[1];
    Dirt* belowBlock = below->spawnedDirt[0];

    GameObject* rock = r.w.CreateObject("Rock");
    activeBlock->OnBodyContact(rock);
    EXPECT_EQ(r.active()->dirtBroken, 0);
    // The trigger flag stands for a broken block here: a solid one blocks bodies, a trigger lets
    // them through.
    EXPECT_FALSE(activeBlock->myCollider->isTrigger());

    // The layer below only hears the touch: no swing, no break.
    r.controller->onDirt = true;
    belowBlock->OnBodyContact(r.player);
    EXPECT_FALSE(r.controller->hitDirt);
    EXPECT_EQ(below->dirtBroken, 0);
    EXPECT_FALSE(belowBlock->myCollider->isTrigger());

    activeBlock->OnBodyContact(r.player);
    EXPECT_TRUE(r.controller->hitDirt);
    EXPECT_EQ(r.active()->dirtBroken, 1);
    EXPECT_TRUE(activeBlock->myCollider->isTrigger());
    // A broken block cannot break again, however many bodies reach it in the same step.
    activeBlock->OnBodyContact(r.player);
    EXPECT_EQ(r.active()->dirtBroken, 1);

    // 0.6 s is just before the 0.65 s hide and the further 0.1 s is just after it.
    r.w.Run(0.6f);
    EXPECT_TRUE(activeBlock->gameObject()->activeSelf()) << "hidden 0.65 s after the break, not sooner";
    r.w.Run(0.1f);
    EXPECT_FALSE(activeBlock->gameObject()->activeSelf());
    EXPECT_FALSE(activeBlock->myCollider->isTrigger());  // solid again for its next build
}

TEST(DirtLayer, RebuildingStopsAPendingHide) {
    PitRig r;
    r.Initialize();
    DirtLevel* layer = r.active();
    Dirt* block = layer->spawnedDirt[1];
    block->OnBodyContact(r.player);
    ASSERT_TRUE(block->breakPending());
    // Rebuilds the layer while the hide of one block is still counting down. A hide that survived
    // would switch off a fresh block and leave a hole in the new layer.
    layer->Initialize(r.pit->size, DirtLevelType::FOSSIL);
    EXPECT_FALSE(block->breakPending());
    // Past the 0.65 s at which the old hide would have struck.
    r.w.Run(1.0f);
    EXPECT_TRUE(block->gameObject()->activeSelf());
    EXPECT_EQ(layer->dirtBroken, 0);
}

TEST(DirtLayer, LayerZeroKeepsTheGrassAndOthersTakeTheirTypesLook) {
    PitRig r;
    r.Initialize();
    Dirt* grass = r.pit->dirtLevels[0]->spawnedDirt[0];
    EXPECT_EQ(grass->dirtMeshes[0]->material, grass->grassMat);
    EXPECT_TRUE(grass->collectiblesContained.empty());
    Dirt* fossil = r.pit->dirtLevels[1]->spawnedDirt[0];
    EXPECT_EQ(fossil->dirtMeshes[0]->material, fossil->dirtMat);

    DirtLevel* layer = r.pit->dirtLevels[1];
    // Initialize restyles the existing blocks, so one pointer follows the block through its looks.
    // Going from gold to gem also has to clear the gold flag and effect, or the block would count
    // as both.
    layer->Initialize(r.pit->size, DirtLevelType::GOLD);
    EXPECT_EQ(fossil->dirtMeshes[0]->material, fossil->goldMat);
    EXPECT_TRUE(fossil->isGold);
    EXPECT_TRUE(fossil->goldVFX->activeSelf());
    layer->Initialize(r.pit->size, DirtLevelType::GEM);
    EXPECT_EQ(fossil->dirtMeshes[0]->material, fossil->gemMat);
    EXPECT_FALSE(fossil->isGold);
    EXPECT_FALSE(fossil->goldVFX->activeSelf());
}

TEST(DirtLayer, ActiveBlocksAreWhiteAndOthersGrey) {
    PitRig r;
    r.Initialize();
    EXPECT_EQ(r.pit->dirtLevels[0]->spawnedDirt[0]->dirtMeshes[0]->color(), Colors::WHITE);
    // Named for its colour before the dig. Afterwards the two layers have traded places, so this
    // block is white and the recycled one grey.
    Dirt* grey = r.pit->dirtLevels[1]->spawnedDirt[0];
    r.DigLayer();
    EXPECT_EQ(r.pit->dirtLevels[0]->spawnedDirt[0]->dirtMeshes[0]->color(), grey->notActiveColor);
    EXPECT_EQ(grey->dirtMeshes[0]->color(), Colors::WHITE);
}

TEST(DigPit, BuildsItsStackFromTheTopAndPlacesTheHelpersSurfaceOnTheLayerBelow) {
    PitRig r(8, 8, 2);
    r.Initialize();
    const float y = r.layerHeight();
    EXPECT_FLOAT_EQ(y, PitRig::BLOCK * PitRig::PIT_UNITS);
    EXPECT_FLOAT_EQ(LocalY(r.pit->dirtLevels[0]), 0.0f);
    EXPECT_FLOAT_EQ(LocalY(r.pit->dirtLevels[1]), -y);
    // The depth of the deepest layer: with two layers it is one more than the active depth.
    EXPECT_EQ(r.pit->lowerCurrentLevel, 1);
    EXPECT_EQ(r.active(), r.pit->dirtLevels[0]);
    EXPECT_TRUE(r.active()->active);
    const Vec3 nav = r.pit->navMesh->transform()->localPosition();
    EXPECT_FLOAT_EQ(nav.y, -y);
    // Eight blocks sit at -4 to 3 block widths, so their middle is at -0.5 and not at 0. The
    // surface is shifted by half a block on both axes to lie under them evenly.
    EXPECT_FLOAT_EQ(nav.x, -y * 0.5f);
    EXPECT_FLOAT_EQ(nav.z, -y * 0.5f);
    EXPECT_FLOAT_EQ(r.pit->navMesh->size.x, 8 * y);
    EXPECT_FLOAT_EQ(r.pit->navMesh->size.y, DirtArea::NAV_THICKNESS);
    // Blocks fill the grid row by row, centred on the pit.
    const Vec3 first = r.active()->spawnedDirt[0]->transform()->localPosition();
    // With 8 blocks to a row, index 9 is row 1, column 1, one block further on both axes than the
    // first.
    const Vec3 ninth = r.active()->spawnedDirt[9]->transform()->localPosition();
    EXPECT_FLOAT_EQ(first.x, -4 * y);
    EXPECT_FLOAT_EQ(first.z, -4 * y);
    EXPECT_FLOAT_EQ(ninth.x, -3 * y);
    EXPECT_FLOAT_EQ(ninth.z, -3 * y);
    // The portal stands off the grid, the ladder and lift bottoms at the pit's top.
    const Vec3 portal = r.pit->dirtAreaPortal->transform()->localPosition();
    EXPECT_FLOAT_EQ(portal.x, -(8 / 2.5f) * y);
    // 8 - 2.5 gives 5.5 block widths from the middle, while the grid's edge on this side is at
    // 4.5.
    EXPECT_FLOAT_EQ(portal.z, -(8 - 2.5f) * y);
    EXPECT_FLOAT_EQ(r.pit->ladder->downTrigger->transform()->position().y, 0.0f);
}

TEST(DigPit, DiggingRecyclesEachLayerUnderTheStackAndSavesNothingWithoutASaveManager) {
    PitRig r(3, 3, 2);
    r.Initialize();
    const float y = r.layerHeight();
    // At depth 3, for example, the active layer lies at -3 layers and the one just finished has
    // moved from -2 to -4, where the helpers' surface also goes. The ladder and lift bottoms
    // follow the active top in world units.
    for (int d = 1; d <= 5; ++d) {
        DirtLevel* finished = r.active();
        r.DigLayer();
        EXPECT_EQ(r.pit->upperCurrentLevel, d);
        EXPECT_EQ(r.pit->lowerCurrentLevel, d + 1);
        EXPECT_FLOAT_EQ(LocalY(r.active()), -y * d) << "depth " << d;
        EXPECT_FLOAT_EQ(LocalY(finished), -y * (d + 1));
        EXPECT_FALSE(finished->active);
        EXPECT_FLOAT_EQ(LocalY(r.pit->navMesh), -y * (d + 1));
        EXPECT_FLOAT_EQ(r.pit->ladder->downTrigger->transform()->position().y, -PitRig::BLOCK * d);
        EXPECT_FLOAT_EQ(r.pit->lift->bottomLiftTrigger->transform()->position().y, -PitRig::BLOCK * d);
    }
    // Once digging has begun the pit swaps its full frame for the cut-off one and shows the
    // ladder.
    EXPECT_TRUE(r.pit->ladderItems->activeSelf());
    EXPECT_TRUE(r.pit->sideColliders->activeSelf());
    EXPECT_FALSE(r.pit->fullFrame->activeSelf());
    EXPECT_TRUE(r.pit->cutOffFrame->activeSelf());
    EXPECT_FALSE(r.pit->topFrame->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(LocalY(r.pit->frontWall), -y * 5);
}

TEST(DigPit, AThreeLayerStackCyclesThroughEveryLayerWithoutLeavingOneBehind) {
    PitRig r(2, 2, 3);
    r.Initialize();
    const float y = r.layerHeight();
    std::vector<DirtLevel*> order;
    for (int d = 1; d <= 6; ++d) {
        r.DigLayer();
        order.push_back(r.active());
        // Layers stand one under the other from the active one down, with no gap.
        std::set<int> heights;
        for (DirtLevel* layer : r.pit->dirtLevels)
            heights.insert(static_cast<int>(std::lround(LocalY(layer) / y)));
        EXPECT_EQ(heights, (std::set<int>{-d, -d - 1, -d - 2})) << "depth " << d;
        EXPECT_FLOAT_EQ(LocalY(r.active()), -y * d);
        EXPECT_FLOAT_EQ(LocalY(r.pit->navMesh), -y * (d + 1));
    }
    // Starting from layer 0, the turn passes to 1, 2, 0 and round again, so no layer is skipped.
    const auto& L = r.pit->dirtLevels;
    EXPECT_EQ(order, (std::vector<DirtLevel*>{L[1], L[2], L[0], L[1], L[2], L[0]}));
}

TEST(DigPit, DepthLabelAndFrontWallFollowTheDepth) {
    struct Case {
        int saved;
        const char* label;
        bool light;
        int depth;
    };
    // Odd depths get the light material and even ones the dark. The cap is 1000, so a saved 1500
    // gives the depth, label and portal of 1000.
    const std::vector<Case> cases = {
        {7, "Depth 7", true, 7},          {8, "Depth 8", false, 8},         {999, "Depth 999", true, 999},
        {1000, "Depth MAX", false, 1000}, {1500, "Depth MAX", false, 1000},  // clamped to the cap
    };
    for (const Case& c : cases) {
        PitRig r(2, 2);
        r.Initialize();
        r.pit->SetDirtLevel(c.saved);
        EXPECT_EQ(r.pit->depthText->text, c.label) << c.saved;
        EXPECT_EQ(r.pit->frontWall->material, c.light ? r.pit->lightTopFrameMat : r.pit->darkTopFrameMat)
            << c.saved;
        EXPECT_EQ(r.pit->upperCurrentLevel, c.depth);
        EXPECT_EQ(r.pit->isPortalOn, c.depth >= 1000) << c.saved;
        EXPECT_EQ(r.pit->dirtAreaPortal->gameObject()->activeSelf(), c.depth >= 1000);
    }
    PitRig r(2, 2);
    r.Initialize();
    // Reaching 7 by digging must look the same as restoring 7 above.
    r.pit->SetDirtLevel(6);
    r.DigLayer();
    EXPECT_EQ(r.pit->depthText->text, "Depth 7");
    EXPECT_EQ(r.pit->frontWall->material, r.pit->lightTopFrameMat);
    // The pit works on its own copy, so changing its material leaves the one it was given alone.
    EXPECT_NE(r.pit->lightTopFrameMat, r.light);  // a copy of its own
}

TEST(DigPit, TheLiftComesOnAtDepthOneHundredOrFromASavedDeeperPit) {
    PitRig r(2, 2);
    r.Initialize();
    // One layer short of the lift, so the next dig is the one that brings it on.
    r.pit->SetDirtLevel(99);
    EXPECT_FALSE(r.pit->isLiftOn);
    EXPECT_FALSE(r.pit->liftGO->activeSelf());
    r.DigLayer();
    EXPECT_EQ(r.pit->upperCurrentLevel, 100);
    EXPECT_TRUE(r.pit->isLiftOn);
    EXPECT_TRUE(r.pit->liftGO->activeSelf());
    EXPECT_FALSE(r.pit->frontRightCollider->activeSelf());

    PitRig saved(2, 2);
    saved.Initialize();
    // A restore jumps straight past 100, so the lift has to come on at any depth from there down
    // and not just when 100 is reached by digging.
    saved.pit->SetDirtLevel(150);
    EXPECT_TRUE(saved.pit->isLiftOn);
    EXPECT_FALSE(saved.pit->frontRightCollider->activeSelf());
    EXPECT_FLOAT_EQ(saved.pit->lift->bottomLiftTrigger->transform()->position().y, -PitRig::BLOCK * 150);
}

TEST(DigPit, RestoringADepthPlacesEveryLayerUnderTheActiveOne) {
    PitRig r(2, 2, 3);
    r.Initialize();
    const float y = r.layerHeight();
    r.pit->SetDirtLevel(40);
    // After a restore the stack does not follow list order: index 1 is on top at 40, index 0 at 41
    // and index 2 at 42. Digging on has to pick the layer that really lies next, which is index 0.
    EXPECT_EQ(r.active(), r.pit->dirtLevels[1]);
    EXPECT_FLOAT_EQ(LocalY(r.active()), -y * 40);
    EXPECT_FLOAT_EQ(LocalY(r.pit->dirtLevels[0]), -y * 41);
    EXPECT_FLOAT_EQ(LocalY(r.pit->dirtLevels[2]), -y * 42);
    EXPECT_FLOAT_EQ(LocalY(r.pit->navMesh), -y * 41);
    EXPECT_FLOAT_EQ(LocalY(r.pit->frontWall), -y * 40);
    EXPECT_FALSE(r.pit->fullFrame->activeSelf());
    EXPECT_TRUE(r.pit->ladderItems->activeSelf());
    // The restored top layer is minable; digging goes on from there without a gap.
    EXPECT_TRUE(r.active()->spawnedDirt[0]->active);
    r.DigLayer();
    EXPECT_EQ(r.pit->upperCurrentLevel, 41);
    EXPECT_EQ(r.active(), r.pit->dirtLevels[0]);
    // The finished layer goes from 40 to 43, one below the deepest at 42.
    EXPECT_FLOAT_EQ(LocalY(r.pit->dirtLevels[1]), -y * 43);
}

TEST(DigPit, RestoringDepthZeroLeavesThePitAsBuiltWithItsBones) {
    PitRig r(2, 2);
    r.Initialize();
    Dirt* block = r.pit->dirtLevels[1]->spawnedDirt[0];
    auto* bone = r.w.CreateObject("Bone")->AddComponent<FossilCollectible>();
    // Appended by hand, so back() finds it whatever the block held before. A restore to depth 0
    // that rebuilt the layers would lose it.
    block->collectiblesContained.push_back(bone);
    r.pit->SetDirtLevel(0);
    ASSERT_FALSE(block->collectiblesContained.empty());
    EXPECT_EQ(block->collectiblesContained.back(), bone);
    EXPECT_EQ(r.pit->upperCurrentLevel, 0);
    EXPECT_EQ(r.active(), r.pit->dirtLevels[0]);
    EXPECT_TRUE(r.pit->fullFrame->activeSelf());
    EXPECT_FALSE(r.pit->ladderItems->activeSelf());
}

TEST(DigPit, AtTheCapTheLayersCycleInPlaceAndTheDepthStops) {
    PitRig r(2, 2, 2);
    r.Initialize();
    const float y = r.layerHeight();
    r.pit->SetDirtLevel(1000);
    // The layers cycle in place once the deepest one has reached the cap, so the test makes sure
    // it starts in that state.
    ASSERT_GE(r.pit->lowerCurrentLevel, r.pit->levelCap);
    const float top = LocalY(r.active());
    for (int i = 0; i < 3; ++i) {
        r.DigLayer();
        EXPECT_EQ(r.pit->upperCurrentLevel, 1000);
        // Without the cap three digs would sink the active layer to -1003 layers; here it keeps
        // its height and the finished one slips in right below.
        EXPECT_FLOAT_EQ(LocalY(r.active()), top);
        for (DirtLevel* layer : r.pit->dirtLevels) {
            if (layer == r.active()) continue;
            EXPECT_FLOAT_EQ(LocalY(layer), top - y);
        }
    }
    EXPECT_EQ(r.pit->depthText->text, "Depth MAX");
}

TEST(DigPit, AFinishedLayerFlashesTheScreen) {
    PitRig r(2, 2);
    r.Initialize();
    r.DigLayer();
    EXPECT_GT(r.pit->nextLevelFlashIMG->alpha(), 0.8f);
    // Faded out over half a second.
    r.w.Run(0.4f);
    // Still fading after 0.4 s, and gone after 0.55 s.
    EXPECT_GT(r.pit->nextLevelFlashIMG->alpha(), 0.0f);
    r.w.Run(0.15f);
    EXPECT_FLOAT_EQ(r.pit->nextLevelFlashIMG->alpha(), 0.0f);
}

TEST(DigPit, GoldLayerRollsOnlyForThePlayerOnThisSiteAndEveryOtherQualifyingLayer) {
    PitRig r(2, 2);
    float value = 0.25f;  // every roll hits
    r.levels->rollValue = [&] { return value; };
    r.Initialize();
    r.controller->onDirt = true;
    // Whether the finished layer came back as a gold layer.
    auto dig = [&](GameObject* body = nullptr) {
        // Taken before the dig, since active() returns the next layer afterwards. The gold flag is
        // read after the recycle, when the layer has its new type.
        DirtLevel* finished = r.active();
        r.DigLayer(body);
        return finished->spawnedDirt[0]->isGold;
    };

    // Each setting that bars a roll is tried alone and then put back. The count stays at 0
    // throughout, so barred layers do not bring a later roll nearer.
    r.levels->levelToStartGem = 9;  // below 10 the roll is off altogether
    EXPECT_FALSE(dig());
    EXPECT_EQ(r.pit->playerDuggedLevelAmt, 0);
    r.levels->levelToStartGem = 10;

    r.levels->currentLevel = 1;  // the player is on another site
    EXPECT_FALSE(dig());
    EXPECT_EQ(r.pit->playerDuggedLevelAmt, 0);
    r.levels->currentLevel = 0;

    r.controller->onDirt = false;  // a helper digs while the player is off the dirt
    EXPECT_FALSE(dig(r.helper));
    EXPECT_EQ(r.pit->playerDuggedLevelAmt, 0);
    r.controller->onDirt = true;

    EXPECT_FALSE(dig());  // the first qualifying layer never rolls
    EXPECT_EQ(r.pit->playerDuggedLevelAmt, 1);
    // The count reaches 2, which allows a roll, and a hit sets it back to 0.
    EXPECT_TRUE(dig());  // the second rolls and hits; counting starts over
    EXPECT_EQ(r.pit->playerDuggedLevelAmt, 0);
    value = 0.9f;
    EXPECT_FALSE(dig());
    EXPECT_FALSE(dig());  // rolls and misses: the count stays at the threshold
    // A miss leaves the count at 2. Resetting it would cost the player another layer of waiting
    // before the next roll.
    EXPECT_EQ(r.pit->playerDuggedLevelAmt, 2);
    value = 0.25f;
    EXPECT_TRUE(dig());  // so the very next layer rolls again
    EXPECT_EQ(r.pit->playerDuggedLevelAmt, 0);
}

TEST(DigPit, GemLayerComesBackWhereTheGoldRollPassedFromTheStartDepthForThePlayerOnThisSite) {
    PitRig r(2, 2);
    // At 0.2 both rolls hit, so the results below show which roll is allowed and which goes first.
    float value = 0.2f;  // every roll hits: gold every second qualifying layer
    r.levels->rollValue = [&] { return value; };
    r.levels->gemLayerStartDepth = 3;
    r.Initialize();
    r.controller->onDirt = true;
    auto dig = [&](GameObject* body = nullptr) {
        DirtLevel* finished = r.active();
        r.DigLayer(body);
        Dirt* block = finished->spawnedDirt[0];
        // Gem blocks are recognised by their material, and gold ones by their flag.
        if (block->dirtMeshes[0]->material == block->gemMat) return DirtLevelType::GEM;
        return block->isGold ? DirtLevelType::GOLD : DirtLevelType::FOSSIL;
    };
    using T = DirtLevelType;
    EXPECT_EQ(dig(), T::FOSSIL);  // depth 1: no gold roll yet, above the gem depth
    EXPECT_EQ(dig(), T::GOLD);    // depth 2
    // A gem layer still counts towards gold: the count goes to 1 here, so the next dig reaches 2
    // and turns gold.
    EXPECT_EQ(dig(), T::GEM);     // depth 3: the gold roll does not come, the gem roll hits
    EXPECT_EQ(dig(), T::GOLD);    // gold goes first where it rolls
    r.levels->currentLevel = 1;   // the player is on another site
    EXPECT_EQ(dig(), T::FOSSIL);
    r.levels->currentLevel = 0;
    r.controller->onDirt = false;  // a helper digs while the player is off the dirt
    EXPECT_EQ(dig(r.helper), T::FOSSIL);
    r.controller->onDirt = true;
    // The two barred layers left the gold count at 0. This one raises it to 1, too low for a gold
    // roll, so the gem roll gets its turn.
    EXPECT_EQ(dig(), T::GEM);
    value = 0.3f;  // misses the gem chance of 0.25 (and the gold one)
    EXPECT_EQ(dig(), T::FOSSIL);
    // The gold count is at 2 from the dig before and that roll missed, so both rolls are tried
    // again and miss at 0.3.
    EXPECT_EQ(dig(), T::FOSSIL);
    value = 0.25f;  // both ends of the roll count: the gold roll, rolling again, takes it
    EXPECT_EQ(dig(), T::GOLD);
    // Gold has just reset the count, so this dig has no gold roll, and 0.25 still hits the gem
    // chance of 0.25.
    EXPECT_EQ(dig(), T::GEM);
}
