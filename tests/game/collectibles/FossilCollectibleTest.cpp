/*
 * Steps bones through their life in the world: buried, popped out, lying free, then flying to a
 * target, stacked in the bag or back in the pool. DoJump starts the pop, after which canCollect
 * turns true; from there a touch by the character takes the bone, DoFly sends it elsewhere, or its
 * time runs out. The tests watch both sides of a pick-up, the bone's own flags and the counts kept
 * by the controller and the player, which have to agree.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "tests/game/collectibles/CollectiblesFixture.h"

using namespace bf;
using namespace bf::game;
using bf::test::DT;

namespace {
struct Bones : test::CollectScene {
    Transform* Holder() const { return pools->collectibleHolder; }
    Texture* Look(const FossilCollectible* b) const { return b->meshRenderer->texture(); }
};
}  // namespace

TEST_F(Bones, ALeftBoneLiesSixtyOneSecondsPulsingThenGoesBackToThePool) {
    FossilCollectible* bone = Bone();
    EXPECT_EQ(Look(bone), undug.get());
    bone->DoJump();
    EXPECT_EQ(Look(bone), dug.get());
    const float free = RunUntil([&] { return bone->canCollect; }, 2);
    EXPECT_NEAR(free, 0.65f, 1.5f * DT);
    EXPECT_FALSE(bone->GetComponent<Rigidbody>()->isKinematic());
    EXPECT_FALSE(bone->GetComponent<BoxCollider>()->isTrigger());

    // From the moment it lies free: clear for a second, then pulsing toward white and back,
    // until 61 s have gone by.
    float clearBefore = 0, brightest = 0, dimmest = 1;
    int frames = 0;
    // The cap of 63 s ends the loop for a bone that never leaves; the frame count then misses 61 s
    // and the test fails.
    while (bone->gameObject()->activeSelf() && frames < static_cast<int>(63 / DT)) {
        world.Step(DT);
        const float t = static_cast<float>(++frames) * DT;
        const float a = bone->overlayColor().a;
        // The samples skip 0.02 s on either side of the one-second mark, a little more than a
        // frame, so a pulsing frame cannot slip in among the clear ones.
        if (t < 0.98f) clearBefore = std::max(clearBefore, a);
        if (t > 1.02f && t < 1.5f) {
            brightest = std::max(brightest, a);
            dimmest = std::min(dimmest, a);
        }
        if (t > 1.2f && t < 1.25f) {
            EXPECT_EQ(bone->whiteBone->color(), bone->overlayColor());
        }
    }
    EXPECT_FLOAT_EQ(clearBefore, 0.0f);
    EXPECT_LE(brightest, 0.75f);
    // Had no sample been taken, brightest would still be 0 and dimmest 1, and the difference of -1
    // would fail here.
    EXPECT_GT(brightest - dimmest, 0.3f);
    EXPECT_NEAR(static_cast<float>(frames) * DT, 61.0f, 2.5f * DT);
    EXPECT_FALSE(bone->gameObject()->activeSelf());
    EXPECT_EQ(bone->fossilID, -1);
    EXPECT_FALSE(bone->canCollect);
    EXPECT_EQ(bone->transform()->parent(), Holder());
}

TEST_F(Bones, APickUpCountsOnlyOnceTheJumpAndTheWaitAreOver) {
    // Buried right where the character stands: its pick-up volume holds the bone all along.
    FossilCollectible* bone = Bone(AtCharacter());
    Run(0.5f);
    EXPECT_FALSE(bone->taken);
    bone->DoJump();
    Run(0.6f);
    EXPECT_FALSE(bone->taken);
    EXPECT_TRUE(pc->collected.empty());
    const float more = RunUntil([&] { return bone->taken; }, 1);
    ASSERT_GT(more, 0);
    // The run above stopped 0.05 s short of the end of the wait, and `more` counts on from there.
    // Three frames of slack make 0.70 s after the jump the latest moment allowed.
    EXPECT_LE(0.6f + more, 0.65f + 3 * DT);
    EXPECT_EQ(pc->collected.size(), 1u);
}

TEST_F(Bones, ABoneOnItsWayToACheckpointCannotBeIntercepted) {
    // The bone has 7 units to go along x, with the character's pick-up point 3 units in. Covering
    // a sixth of the remaining way per frame, it passes the offsets -1.83, -0.86, -0.05 and 0.62,
    // so one frame ends almost on that point instead of skipping over it.
    FossilCollectible* bone = LyingBone(AtCharacter() + Vec3(-3, 0, 0));
    GameObject* station = world.CreateObject("Station");
    station->transform()->SetPosition(AtCharacter() + Vec3(4, 0, 0));
    int landed = 0;
    // Straight through the character's pick-up volume.
    bone->DoFly(station->transform(), 0, true, [&] { ++landed; });
    ASSERT_GT(RunUntil([&] { return landed > 0; }, 3), 0);
    EXPECT_EQ(landed, 1);
    EXPECT_FALSE(bone->taken);
    EXPECT_TRUE(pc->collected.empty());
    EXPECT_EQ(player->collectibleAmt, 0);
    EXPECT_EQ(bone->transform()->parent(), station->transform());
}

TEST_F(Bones, AFlightHomesInOnAMovingTargetAndSnapsOnceWithinThreeQuartersOfAUnit) {
    FossilCollectible* bone = LyingBone(AWAY);
    const Quat turned = bone->transform()->rotation();
    GameObject* carrier = world.CreateObject("Carrier");
    carrier->transform()->SetPosition(AWAY + Vec3(-10, 1, 0));
    carrier->transform()->SetEulerAngles(Vec3(0, 0, 30));  // leaning: the offset follows its up axis
    // With the carrier leaning 30 degrees about z, its up axis is (-0.5, 0.87, 0), which puts the
    // goal at (-0.3, 0.52, 0) from the carrier.
    constexpr float OFFSET = 0.6f;
    int landed = 0;
    bone->DoFly(carrier->transform(), OFFSET, false, [&] { ++landed; });
    EXPECT_FALSE(bone->canCollect);
    EXPECT_TRUE(bone->GetComponent<Rigidbody>()->isKinematic());

    auto goal = [&] { return carrier->transform()->position() + carrier->transform()->up() * OFFSET; };
    int frames = 0;
    while (bone->flying() && frames < 300) {
        Vec3 before = bone->transform()->position();
        // The carrier moves before the step, so goal() read after the step is still the point the
        // bone steered by.
        carrier->transform()->Translate(Vec3(0, 0, 0.05f));
        world.Step(DT);
        ++frames;
        // The landing frame snaps to the goal instead of going a sixth of the way, so the formula
        // below does not hold for it.
        if (!bone->flying()) break;
        // A sixth of the way each frame at a homing rate of 10 and 60 frames a second.
        const Vec3 expected = before + (goal() - before) * (DT * bone->flySpeed);
        EXPECT_NEAR(glm::distance(bone->transform()->position(), expected), 0.0f, 1e-3f);
        EXPECT_GE(glm::distance(bone->transform()->position(), goal()), FossilCollectible::ARRIVE_DISTANCE);
    }
    ASSERT_FALSE(bone->flying());
    EXPECT_EQ(landed, 1);
    EXPECT_NEAR(glm::distance(bone->transform()->position(), goal()), 0.0f, 1e-4f);
    EXPECT_EQ(bone->transform()->parent(), carrier->transform());
    EXPECT_LT(Math::Angle(bone->transform()->rotation(), turned), 0.01f);
    // From now on it rides along.
    carrier->transform()->Translate(Vec3(2, 0, 0));
    world.Step(DT);
    EXPECT_NEAR(glm::distance(bone->transform()->position(), goal()), 0.0f, 1e-4f);
    EXPECT_EQ(landed, 1);
}

TEST_F(Bones, BonesStackOnTheBagByTheirHeightsAndTheNameTagCountsThem) {
    // Each bone should lie at the sum of the heights below it: 0, then 0.3, then 0.3 + 0.3 = 0.6.
    // The third adds 0.4, so currentBagYOffSet ends at 1.0, where the next bone would go.
    const float heights[] = {0.3f, 0.3f, 0.4f};
    std::vector<FossilCollectible*> bones;
    for (float h : heights) {
        FossilCollectible* b = LyingBone(AWAY + Vec3(static_cast<float>(bones.size()) * 2, 0, 0));
        b->myCol->SetSize(Vec3(0.98f, h, 0.4f));
        bones.push_back(b);
    }
    // Brought in one at a time, so that the order of the pick-ups, and with it the order in the
    // bag, is fixed.
    for (FossilCollectible* b : bones) {
        b->transform()->SetPosition(AtCharacter());
        ASSERT_GT(RunUntil([&] { return b->taken; }, 0.5f), 0);
    }
    Run(1.5f);
    Transform* bag = pc->bagPos;
    const float expected[] = {0.0f, 0.3f, 0.6f};
    for (size_t i = 0; i < bones.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pc->collected[i], bones[i]);
        EXPECT_FALSE(bones[i]->flying());
        EXPECT_EQ(bones[i]->transform()->parent(), bag);
        const Vec3 local = bag->InverseTransformPoint(bones[i]->transform()->position());
        EXPECT_NEAR(local.x, 0.0f, 1e-4f);
        EXPECT_NEAR(local.y, expected[i], 1e-4f);
        EXPECT_NEAR(local.z, 0.0f, 1e-4f);
    }
    EXPECT_FLOAT_EQ(pc->currentBagYOffSet, 1.0f);
    EXPECT_EQ(pc->currentCollectibleCounter, 3);
    EXPECT_EQ(player->collectibleAmt, 3);
    EXPECT_EQ(pc->playerFloatingName->carryCapText->text, "3/30");
    EXPECT_EQ(haptics.pops, 3);  // a pick-up's buzz has no cool-down
}

TEST_F(Bones, AFullBagLeavesTheBoneLyingUntilThereIsRoomAgain) {
    // Only the count is raised while the bag itself stays empty, so the refusal comes from
    // collectibleAmt and not from the size of `collected`.
    player->collectibleAmt = player->maxCarryCapacity;
    FossilCollectible* bone = LyingBone(AtCharacter());
    Run(0.5f);
    EXPECT_FALSE(bone->taken);
    EXPECT_TRUE(bone->canCollect);
    EXPECT_TRUE(bone->gameObject()->activeSelf());
    EXPECT_TRUE(pc->collected.empty());
    EXPECT_EQ(pc->currentCollectibleCounter, 0);
    // Still lying in reach: the next touch after a level-up takes it.
    player->maxCarryCapacity += 3;
    ASSERT_GT(RunUntil([&] { return bone->taken; }, 0.5f), 0);
    // The count was 30 and the capacity has grown from 30 to 33; one bone taken makes 31, which is
    // 33 - 2.
    EXPECT_EQ(player->collectibleAmt, player->maxCarryCapacity - 2);
    EXPECT_EQ(pc->collected.size(), 1u);
}
