/*
 * Checks that the collectible manager reuses bones, gems and coins instead of making new ones.
 * Pooling switches an object off, and a later spawn of the same kind hands it out again with its
 * state set for the new place. The spawned lists hold the objects made so far, pooled ones
 * included, so their size shows whether a spawn made something new. The tests compare pointers to
 * prove reuse, and let time run to show that nothing from the earlier use carries on.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "support/CaseNames.h"
#include "tests/game/collectibles/CollectiblesFixture.h"

using namespace bf;
using namespace bf::game;
using bf::test::DT;

namespace {
struct Pools : test::CollectScene {
    Transform* Holder() const { return pools->collectibleHolder; }
};
}  // namespace

TEST_F(Pools, APooledBoneIsHandedOutAgainForItsNewSite) {
    FossilCollectible* first = Bone(AWAY, 0);
    EXPECT_EQ(first->fossilID, 0);
    EXPECT_EQ(first->transform()->parent(), Holder());
    pools->PoolFossilCollectible(first);
    EXPECT_FALSE(first->gameObject()->activeSelf());

    auto otherDug = std::make_shared<Texture>("other dug", 4, 4);
    auto otherUndug = std::make_shared<Texture>("other undug", 4, 4);
    const Vec3 there = AWAY + Vec3(3, 0, 1);
    // Everything that belongs to a site differs from the first spawn: position, id and both
    // textures. A value left over from the first use would therefore show up in the checks below.
    FossilCollectible* again = pools->SpawnFossilCollectible(there, 1, otherDug, otherUndug);
    EXPECT_EQ(again, first);
    EXPECT_EQ(pools->spawnedFossilCollectibles.size(), 1u);
    EXPECT_TRUE(again->gameObject()->activeSelf());
    EXPECT_NEAR(glm::distance(again->transform()->position(), there), 0.0f, 1e-5f);
    EXPECT_EQ(again->fossilID, 1);
    EXPECT_EQ(again->dugBoneTexture(), otherDug);
    EXPECT_EQ(again->meshRenderer->texture(), otherUndug.get());
    EXPECT_FALSE(again->canCollect);
    // Back in a block, the bone must neither fall nor push anything, so it is kinematic and its
    // box is a trigger again.
    EXPECT_TRUE(again->GetComponent<Rigidbody>()->isKinematic());
    EXPECT_TRUE(again->GetComponent<BoxCollider>()->isTrigger());
    again->DoJump();
    // The undug texture is worn while the bone is buried, and the jump out of the block swaps in
    // the dug one.
    EXPECT_EQ(again->meshRenderer->texture(), otherDug.get());
}

TEST_F(Pools, ABoneHiddenOnlyByItsCarrierIsNotHandedOut) {
    FossilCollectible* carried = Bone();
    GameObject* carrier = world.CreateObject("HiddenCarrier");
    carried->transform()->SetParent(carrier->transform());
    // This makes the bone inactive in the hierarchy while its own active flag stays set. The pool
    // has to go by the bone's own flag, or it would take a bone out of a hidden carrier's bag.
    carrier->SetActive(false);
    ASSERT_FALSE(carried->gameObject()->activeInHierarchy());

    FossilCollectible* next = Bone();
    EXPECT_NE(next, carried);
    EXPECT_EQ(pools->spawnedFossilCollectibles.size(), 2u);
    EXPECT_EQ(carried->fossilID, 0);
    EXPECT_EQ(carried->transform()->parent(), carrier->transform());
}

namespace {
struct PoolCase {
    const char* what;
    // A bone in flight has more to undo than one lying free: its movement, its parent and the
    // callback for its arrival.
    bool flying;  // on its way to a bag, else lying free
};
struct PoolingABone : test::CollectScene, ::testing::WithParamInterface<PoolCase> {};
}  // namespace

TEST_P(PoolingABone, ParksItUnderTheHolderStillAndForgetsItsSite) {
    FossilCollectible* bone = LyingBone(AWAY);
    GameObject* carrier = world.CreateObject("Carrier");
    carrier->transform()->SetPosition(AWAY + Vec3(-12, 0, 0));
    int landed = 0;
    if (GetParam().flying) {
        bone->taken = true;
        bone->DoFly(carrier->transform(), 0, false, [&] { ++landed; });
        // Long enough to be under way, but too short to cover the 12 units to the carrier, so
        // pooling interrupts the flight.
        Run(0.05f);
        ASSERT_TRUE(bone->flying());
    }
    pools->PoolFossilCollectible(bone);
    EXPECT_FALSE(bone->gameObject()->activeSelf());
    EXPECT_FALSE(bone->canCollect);
    EXPECT_FALSE(bone->taken);
    EXPECT_FALSE(bone->unload);
    // A parked bone belongs to no site, which is marked by -1.
    EXPECT_EQ(bone->fossilID, -1);
    EXPECT_EQ(bone->transform()->parent(), pools->collectibleHolder);

    // Handed out again into a block, it stays in the block: no old flight or lifetime goes on.
    const Vec3 block = AWAY + Vec3(0, 0, 4);
    // Must be the same object, otherwise the waiting below would prove nothing about leftovers
    // from its earlier use.
    ASSERT_EQ(Bone(block, 2), bone);
    Run(2.0f);
    EXPECT_NEAR(glm::distance(bone->transform()->position(), block), 0.0f, 1e-5f);
    EXPECT_EQ(bone->transform()->parent(), pools->collectibleHolder);
    // The interrupted flight must not report an arrival either, even after two seconds in which it
    // could have finished.
    EXPECT_EQ(landed, 0);
    // Gives a lifetime left from when the bone lay free time to run out. It would switch the bone
    // off inside its new block.
    Run(62.0f);
    EXPECT_TRUE(bone->gameObject()->activeSelf());
    EXPECT_EQ(bone->fossilID, 2);
}

INSTANTIATE_TEST_SUITE_P(Pools, PoolingABone,
                         ::testing::Values(PoolCase{"lying free", false}, PoolCase{"flying to a bag", true}),
                         test::NameFromWhat{});

TEST_F(Pools, AnObjectIsMadeOnlyWhenEveryOneOfItsKindIsInUse) {
    FossilCollectible* a = Bone();
    FossilCollectible* b = Bone();
    GemCollectible* gem = pools->SpawnGemCollectible(AWAY);
    CollectibleGold* coin = pools->SpawnGoldCollectible(AWAY);
    EXPECT_NE(a, b);
    pools->PoolFossilCollectible(a);
    pools->PoolGemCollectible(gem);
    pools->PoolGoldCollectible(coin);
    // The second bone is still in use, so the only one free is the first, and it has to come back.
    EXPECT_EQ(Bone(), a);
    EXPECT_EQ(pools->SpawnGemCollectible(AWAY), gem);
    EXPECT_EQ(pools->SpawnGoldCollectible(AWAY), coin);
    // Three bones were asked for but only two were made; the gem and the coin were each asked for
    // twice and made once.
    EXPECT_EQ(pools->spawnedFossilCollectibles.size(), 2u);
    EXPECT_EQ(pools->spawnedGemCollectibles.size(), 1u);
    EXPECT_EQ(pools->spawnedGoldCollectibles.size(), 1u);
    EXPECT_FALSE(gem->canCollect);
    EXPECT_FALSE(coin->canCollect);
    EXPECT_EQ(gem->meshRenderer->color(), gem->cannotCollectColor);
}

TEST_F(Pools, WithoutATemplateNothingIsHandedOutAndTheLogSaysWhy) {
    pools->fossilCollectibleTemplate = nullptr;
    EXPECT_EQ(Bone(), nullptr);
    EXPECT_TRUE(log.Contains("CollectibleManager: no bone template"));
    // The failed spawn must not leave a null entry in the list, and the caller gets null instead
    // of a bone.
    EXPECT_TRUE(pools->spawnedFossilCollectibles.empty());
}
