#include <gtest/gtest.h>

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "game/checkpoints/SubmissionCheckPoint.h"
#include "game/dig/Ladder.h"
#include "game/dig/LadderTrigger.h"
#include "game/dig/Portal.h"
#include "game/helpers/AIFloatingNameText.h"
#include "support/CaseNames.h"
#include "tests/game/helpers/HelperFixture.h"

using namespace bf;
using namespace bf::game;
using bf::test::HelperScene;

namespace {

// The ways in and out of the pit by depth: the ladder, the lift from depth 100, the portal
// (out only) from depth 1000.
struct PitCase {
    const char* what;
    int depth;
    const char* down;  // how a new helper goes down
    const char* out;   // where a full bag leaves for
};
const PitCase PIT_CASES[] = {
    {"by the ladder", 3, "climbed down the ladder", "walks to the ladder"},
    {"by the lift", 100, "rode the lift", "walks to the lift"},
    {"by the portal", 1000, "rode the lift", "walks to the portal"},
};

struct HelperPit : HelperScene, ::testing::WithParamInterface<PitCase> {};

}  // namespace

// A full bag leaves at once, in the middle of a walk to a block: by the portal once it is on,
// else by the lift once it is on, else by the ladder. A helper hired with the portal on still
// goes down by the lift.
TEST_P(HelperPit, AFullBagLeavesAtOnceMidWalk) {
    const PitCase& c = GetParam();
    LoadGame(c.depth);
    AINavMesh* helper = Hire(0);
    ASSERT_NE(helper, nullptr);
    ASSERT_TRUE(RunUntil(30, [&] { return helper->digging; })) << "went down " << c.what;
    EXPECT_TRUE(Logged(c.down, "digs"));
    // Mid-walk: still a good way from the block it heads for.
    ASSERT_TRUE(RunUntil(10, [&] {
        return helper->digging && !helper->BagFull() && helper->agentComponent->remainingDistance() > 2.0f;
    }));
    FillBag(helper);
    ASSERT_TRUE(helper->BagFull());
    EXPECT_FALSE(helper->digging);
    EXPECT_TRUE(Logged(c.out)) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Ways, HelperPit, ::testing::ValuesIn(PIT_CASES), bf::test::NameFromWhat{});

namespace {
struct HelperCycle : HelperScene, ::testing::WithParamInterface<PitCase> {};
}  // namespace

// The whole cycle by ladder and by lift: down, digging, a full bag out of the pit, the walk to
// the station, the hand-in for gold, and down again.
TEST_P(HelperCycle, RunsTheWholeCycleAndSells) {
    const PitCase& c = GetParam();
    LoadGame(c.depth);
    AINavMesh* helper = Hire(0);
    const int32_t gold = Gold();
    ASSERT_TRUE(RunUntil(150, [&] { return helper->completedHandIns >= 1; })) << c.what;
    const std::string out = c.depth >= DirtArea::LIFT_DEPTH ? "climbed out of the pit by the lift"
                                                            : "climbed out of the pit by the ladder";
    EXPECT_TRUE(Logged(c.down, c.out));
    EXPECT_TRUE(Logged(c.out, out));
    EXPECT_TRUE(Logged(out, "walks to the station"));
    EXPECT_TRUE(Logged("walks to the station", "handed in"));
    const int32_t price = Site()->GetEarnMoneyCheckPoint()->moneyEarnPerBone;
    EXPECT_EQ(Gold() - gold, helper->collectibleCap * price);
    EXPECT_EQ(helper->currentCollectibleCounter, 0);
    EXPECT_TRUE(helper->collected.empty());
    // And back to work the same way it first went down.
    EXPECT_TRUE(c.depth >= DirtArea::LIFT_DEPTH ? helper->walkingLift && helper->liftDown
                                                : helper->walkingToLadder && helper->goingDown);
}

INSTANTIATE_TEST_SUITE_P(Ways, HelperCycle, ::testing::Values(PIT_CASES[0], PIT_CASES[1]),
                         bf::test::NameFromWhat{});

// With the portal on, a full bag goes to the portal, is handed in at the portal's rate, and the
// helper digs on at once; the route setting does not apply.
TEST_F(HelperScene, ThePortalPaysItsRateAndTheHelperDigsStraightOn) {
    LoadGame(1000);
    ASSERT_TRUE(Pit()->isPortalOn);
    AINavMesh* helper = Hire(0);
    Site()->UpdateAIRoute(0, true);
    ASSERT_TRUE(RunUntil(30, [&] { return helper->digging; }));
    FillBag(helper);
    const int32_t gold = Gold();
    const int bones = helper->currentCollectibleCounter;
    ASSERT_TRUE(RunUntil(30, [&] { return helper->completedHandIns >= 1; }));
    EXPECT_EQ(Gold() - gold, bones * Pit()->dirtAreaPortal->moneyEarnPerBone);
    EXPECT_TRUE(helper->digging);
    EXPECT_TRUE(helper->agentComponent->enabled());
    for (const std::string& line : LinesAfter("walks to the portal")) {
        EXPECT_EQ(line.find("climbs"), std::string::npos) << line;
        EXPECT_EQ(line.find("science lab"), std::string::npos) << line;
    }
}

namespace {

struct RouteCase {
    const char* what;
    int depth;
    bool labFinished;
    const char* to;
};
const RouteCase ROUTE_CASES[] = {
    {"ladder lab open", 3, false, "walks to the science lab"},
    {"ladder lab finished", 3, true, "walks to the station"},
    {"lift lab open", 100, false, "walks to the science lab"},
    {"lift lab finished", 100, true, "walks to the station"},
};
struct HelperRoute : HelperScene, ::testing::WithParamInterface<RouteCase> {};

}  // namespace

// On the science-lab route a helper climbing out goes to the lab, or to the station once the
// lab's dinosaur is finished, whether it came up by ladder or by lift.
TEST_P(HelperRoute, GoesToTheLabUntilItsDinosaurIsFinished) {
    const RouteCase& c = GetParam();
    LoadGame(c.depth);
    AINavMesh* helper = Hire(0);
    Site()->UpdateAIRoute(0, true);
    EXPECT_FALSE(helper->submitMoney);
    Site()->GetMonumentCheckPoint()->monumentFinished = c.labFinished;
    ASSERT_TRUE(RunUntil(30, [&] { return helper->digging; }));
    FillBag(helper);
    ASSERT_TRUE(RunUntil(40, [&] { return Logged("climbed out of the pit"); }));
    world.Run(0.1f, DT);
    EXPECT_TRUE(Logged("climbed out of the pit", c.to)) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Routes, HelperRoute, ::testing::ValuesIn(ROUTE_CASES), bf::test::NameFromWhat{});

// A hand-in takes the bones from the top of the stack, one every 0.05 s; the station's callback
// runs once per bone and once more on the tick that finds the bag empty.
TEST_F(HelperScene, HandsInFromTheTopOfTheStackOneEveryTwentiethSecond) {
    LoadGame(3);
    AINavMesh* helper = Hire(0);
    ASSERT_TRUE(RunUntil(30, [&] { return helper->digging; }));
    FillBag(helper);
    // Held where it stands: the hand-in is what is looked at.
    helper->digging = helper->walkingToLadder = helper->goingUp = false;
    helper->agentComponent->SetEnabled(false);
    std::vector<FossilCollectible*> stack = helper->collected;
    const int n = static_cast<int>(stack.size());
    ASSERT_EQ(n, helper->collectibleCap);
    Transform* station = Site()->GetEarnMoneyCheckPoint()->transform();
    int callbacks = 0;
    const int32_t gold = Gold();
    helper->EarnMoney(station, 5, [&] { ++callbacks; });
    for (int i = 0; i < n; ++i) {
        // Three frames of 1/60 s are the first to reach 0.05 s.
        world.Step(DT);
        world.Step(DT);
        EXPECT_EQ(helper->currentCollectibleCounter, n - i) << "not before 0.05 s";
        world.Step(DT);
        ASSERT_EQ(helper->currentCollectibleCounter, n - i - 1);
        EXPECT_EQ(helper->collected, std::vector<FossilCollectible*>(stack.begin(), stack.end() - i - 1))
            << "the top bone left";
        EXPECT_EQ(callbacks, i + 1);
    }
    EXPECT_EQ(Gold() - gold, 5 * n);
    world.Run(3 * DT, DT);
    EXPECT_EQ(callbacks, n + 1);
    EXPECT_FALSE(helper->unloadingMoney);
    EXPECT_EQ(helper->completedHandIns, 1);
    EXPECT_FLOAT_EQ(helper->currentBagYOffSet, 0.0f);
}

namespace {

struct AnimationCase {
    const char* what;
    const char* first;
    const char* second;
    bool firesAgain;
};
const AnimationCase ANIMATION_CASES[] = {
    {"run twice fires once", "Run", "Run", false},
    {"idle twice fires once", "Idle", "Idle", false},
    {"climb twice fires twice", "Climb", "Climb", true},
    {"run then mining fires both", "Run", "Mining", true},
};
struct HelperAnimation : HelperScene, ::testing::WithParamInterface<AnimationCase> {};

}  // namespace

TEST_P(HelperAnimation, SetsATriggerOnlyWhenItChangesExceptClimb) {
    const AnimationCase& c = GetParam();
    LoadGame(3);
    AINavMesh* helper = Hire(0);
    Animator* animator = helper->aiAnimator;
    ASSERT_NE(animator, nullptr);
    helper->SetAnimation(c.first);
    EXPECT_TRUE(animator->IsTriggerSet(c.first));
    animator->ResetTrigger(c.first);
    helper->SetAnimation(c.second);
    EXPECT_EQ(animator->IsTriggerSet(c.second), c.firesAgain) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Triggers, HelperAnimation, ::testing::ValuesIn(ANIMATION_CASES),
                         bf::test::NameFromWhat{});

namespace {

struct ClimbCase {
    const char* what;
    int depth;
    float belowHelper;
};
// In a dug pit the climb down starts a unit below the helper; while the ladder is not up yet
// (an untouched pit) it starts level with it.
const ClimbCase CLIMB_CASES[] = {
    {"ladder up", 3, 1.0f},
    {"ladder not up yet", 0, 0.0f},
};
struct HelperClimb : HelperScene, ::testing::WithParamInterface<ClimbCase> {};

}  // namespace

TEST_P(HelperClimb, StartsTheClimbDownInFrontOfTheLadderFoot) {
    const ClimbCase& c = GetParam();
    LoadGame(c.depth);
    AINavMesh* helper = Hire(0);
    float y0 = 0;
    ASSERT_TRUE(RunUntil(30, [&] {
        if (!helper->climbingLadder) y0 = helper->transform()->position().y;
        return helper->goDownLadderTween.IsActive() || Logged("climbed down the ladder");
    }));
    ASSERT_TRUE(helper->goDownLadderTween.IsActive()) << "the descent was under way";
    Transform* foot = Pit()->ladder->downTrigger->transform();
    const Vec3 at = helper->transform()->position();
    EXPECT_NEAR(at.x, foot->position().x, 1e-3f);
    EXPECT_NEAR(at.z, foot->position().z + 0.2f * foot->forward().z, 1e-3f);
    // The first frame of the descent has moved it down by one frame of its speed at most.
    EXPECT_NEAR(at.y, y0 - c.belowHelper, helper->mySpeed * DT + 1e-3f) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Ladder, HelperClimb, ::testing::ValuesIn(CLIMB_CASES), bf::test::NameFromWhat{});

// A hired helper appears at the site's helper start, upright, with its slot's name floating
// over it and following it.
TEST_F(HelperScene, AppearsAtTheStartWithItsNameTagOverIt) {
    LoadGame(3);
    AINavMesh* helper = Hire(1);
    const Vec3 start = Site()->aiStartPos->position();
    EXPECT_NEAR(glm::distance(helper->transform()->position(), start), 0.0f, 0.5f);
    EXPECT_EQ(helper->GetMyName(), Site()->myLevelData.levelAIData.baseData.nameList[1]);
    EXPECT_EQ(helper->gameObject()->tag, "AI");
    world.Run(3.0f, DT);
    AIFloatingNameText* tag = nullptr;
    for (AIFloatingNameText* t : world.FindObjectsOfType<AIFloatingNameText>()) tag = t;
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(tag->aiNameText->text, helper->GetMyName());
    EXPECT_LT(glm::distance(tag->transform()->position(), helper->transform()->position()), 1e-3f);
}

// On the lab route, once the lab is open, the bones go into the lab one by one: its donated count
// grows by the bag, and the helper goes back to work.
TEST_F(HelperScene, DonatesItsBagToTheOpenScienceLab) {
    LoadGame(3);
    SubmissionCheckPoint* lab = Site()->GetMonumentCheckPoint();
    lab->LoadUnlocked(true, 0);
    AINavMesh* helper = Hire(0);
    Site()->UpdateAIRoute(0, true);
    ASSERT_TRUE(RunUntil(30, [&] { return helper->digging; }));
    FillBag(helper);
    const int bones = helper->currentCollectibleCounter;
    const int32_t given = lab->monumentMoneyReceived;
    ASSERT_TRUE(RunUntil(60, [&] { return helper->completedHandIns >= 1; }));
    EXPECT_TRUE(Logged("walks to the science lab", "donated"));
    EXPECT_EQ(lab->monumentMoneyReceived - given, bones);
    EXPECT_TRUE(helper->walkingToLadder && helper->goingDown);
}
