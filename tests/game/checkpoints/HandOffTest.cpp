/*
 * Calls the character's hand-off methods one tick at a time and checks both sides of each: bag and
 * purse against what the checkpoint received. Selling, donating and paying share the bag's
 * counters and the payment speed, so the tests follow these from call to call. The later tests
 * cover what an emptied bag sets off: a request for an advert, or the next step of the tutorial.
 * Amounts change within the call, while bones move and land over time, so a test runs the world
 * only where it looks at the movement.
 */
#include <gtest/gtest.h>

#include "support/CaseNames.h"
#include "tests/game/checkpoints/CheckPointFixture.h"

using namespace bf;
using namespace bf::game;
using bf::test::DT;

namespace {

struct HandOff : test::CheckPointScene {
    void SetUp() override {
        CheckPointScene::SetUp();
        Sites(2);
        world.Step(DT);
    }
    // One call sells at most one bone. It goes to EarnMoney directly, so the number of sales does
    // not depend on the station's own timing.
    void Sell() { pc->EarnMoney(Station()->transform(), 1, nullptr, Station()); }
};

TEST_F(HandOff, MixedSitesSellTopDownTheForeignBoneClosesTheGapThenIsRefused) {
    // Bottom to top: this site, the second site, this site.
    FossilCollectible* bottom = Carry(1, 0)[0];
    // Each Carry puts its bones on top of the earlier ones and its second argument is the site, so
    // three calls give the order 0, 1, 0.
    FossilCollectible* foreign = Carry(1, 1)[0];
    Carry(1, 0);
    Sell();
    ASSERT_EQ(pc->collected.size(), 2u);
    EXPECT_EQ(pc->collected.back(), foreign) << "the top bone went first";
    Sell();
    // The second sale passes over the foreign bone on top and takes the matching one from beneath
    // it.
    ASSERT_EQ(pc->collected, (std::vector<FossilCollectible*>{foreign}));
    // With one bone left the stack offset must be back to a single bone's height, or the next bone
    // picked up would float above a gap.
    EXPECT_FLOAT_EQ(pc->currentBagYOffSet, content::BONE_STACK_HEIGHT);
    Run(1.0f);
    EXPECT_EQ(foreign->transform()->parent(), pc->bagPos);
    EXPECT_NEAR(foreign->transform()->localPosition().y, 0.0f, 1e-4f) << "moved down to the bottom";
    EXPECT_EQ(player->Gold(), 2);
    EXPECT_FALSE(Station()->showingWrongItem);
    // Only now is the wrong item shown, because no bone of this site is left to find. Gold, both
    // counters and the bag must stay as they were.
    Sell();
    EXPECT_TRUE(Station()->showingWrongItem);
    EXPECT_EQ(player->Gold(), 2);
    EXPECT_EQ(pc->currentCollectibleCounter, 1);
    EXPECT_EQ(player->collectibleAmt, 1);
    EXPECT_FALSE(bottom->gameObject()->activeSelf()) << "sold bones are back in the pool";
}

TEST_F(HandOff, NothingToHandOverChangesNothing) {
    // Some gold in the purse makes a wrong charge as visible as a wrong gain; the bag is empty for
    // all three calls.
    Gold(10);
    Sell();
    pc->PayMonument(Lab()->scienceLabBoneTransformTarget, Lab());
    ads->skipAds = true;
    pc->EarnMoneyAds(10, nullptr, Ads());
    EXPECT_EQ(player->Gold(), 10);
    EXPECT_EQ(ads->rewardedRequests, 0);
    EXPECT_FALSE(Station()->showingWrongItem);
    EXPECT_EQ(Lab()->monumentMoneyReceived, 0);
}

TEST_F(HandOff, TheNameTagCountsTheBag) {
    Carry(3);
    Sell();
    EXPECT_EQ(pc->currentCollectibleCounter, 2);
    // Looks for the count and the slash only, so the test does not depend on the bag's capacity.
    EXPECT_NE(pc->playerFloatingName->carryCapText->text.find("2/"), std::string::npos)
        << pc->playerFloatingName->carryCapText->text;
}

// ---------------------------------------------------------------- the payment ramp

struct RampCase {
    const char* what;
    int gold;
    float tickSpeed;
    int paid;
    float tickSpeedAfter;
};

struct Ramp : HandOff, ::testing::WithParamInterface<RampCase> {};

// The cases fit a tick that wants the whole part of the speed plus one coin. If the purse cannot
// cover that, the speed goes back to one and nothing is paid. Otherwise the speed rises by 2 * DT
// and the amount is worked out again, and it is paid only if the purse still covers it.
TEST_P(Ramp, OneTickPaysTheRampsWholeCoinsOrNothing) {
    const RampCase& c = GetParam();
    Gold(c.gold);
    pc->tickSpeed = c.tickSpeed;
    world.Step(DT);  // a frame time for the tick to read
    pc->PayUnlock(HelperHub()->transform(), HelperHub());
    // What leaves the purse must equal what the checkpoint received, so no coin is lost or made on
    // the way.
    EXPECT_EQ(c.gold - player->Gold(), c.paid);
    EXPECT_EQ(HelperHub()->moneyReceived, c.paid);
    EXPECT_NEAR(pc->tickSpeed, c.tickSpeedAfter, 1e-5f);
}

// Speed 1.98 wants 2 coins and rises past 2, where it wants 3: a purse of 3 pays them, a purse of
// 2 pays nothing but keeps the raised speed. Speed 4.5 wants 5, so a purse of 4 sends it back to 1
// at once.
INSTANTIATE_TEST_SUITE_P(
    Cases, Ramp,
    ::testing::Values(RampCase{"five gold at the start pays one", 5, 0.0f, 1, 2 * DT},
                      RampCase{"one gold at speed one pays nothing and keeps one", 1, 1.0f, 0, 1.0f},
                      RampCase{"stepping up to three pays three", 3, 1.98f, 3, 1.98f + 2 * DT},
                      RampCase{"stepping up past the purse pays nothing", 2, 1.98f, 0, 1.98f + 2 * DT},
                      RampCase{"too little for the current step starts over", 4, 4.5f, 0, 1.0f}),
    test::NameFromWhat{});

TEST_F(HandOff, TheRampStartsOverOnlyWhenLeavingACheckPointUnlockedByThen) {
    // Far more than the payments need, so the speed is not reset for lack of gold and only leaving
    // a checkpoint can reset it.
    Gold(10000);
    Enter(Unlocker(1));
    Run(2.0f);
    const float ramp = pc->tickSpeed;
    EXPECT_GT(ramp, 3.0f);
    Leave(Unlocker(1));
    // Leaving a checkpoint that is still locked keeps the speed, so the payment at the helper hub
    // begins with it already raised.
    EXPECT_FLOAT_EQ(pc->tickSpeed, ramp) << "still locked";
    Enter(HelperHub(0));
    Run(0.5f);
    ASSERT_TRUE(HelperHub(0)->unlocked);
    Leave(HelperHub(0));
    EXPECT_FLOAT_EQ(pc->tickSpeed, 1.0f);
}

// ---------------------------------------------------------------- the science lab's side

TEST_F(HandOff, OnlyTheTopBoneCountsAtTheScienceLab) {
    Lab()->LoadUnlocked(true, 0);
    Carry(1, 0);
    // The second site's bone is given last and lies on top. Unlike the station, the lab does not
    // look beneath it for a matching one, so both bones stay in the bag.
    Carry(1, 1);
    pc->PayMonument(Lab()->scienceLabBoneTransformTarget, Lab());
    EXPECT_EQ(Lab()->monumentMoneyReceived, 0);
    EXPECT_TRUE(Lab()->showingWrongItem);
    Run(PopUpAnimation::SECONDS + 2 * DT);  // the first-time pop-up makes way for the bubble
    EXPECT_EQ(BubbleText(Lab()), SubmissionCheckPoint::wrongBoneString);
    EXPECT_TRUE(Shown(Lab()->speechBubblePop));
    EXPECT_EQ(pc->currentCollectibleCounter, 2);
}

TEST_F(HandOff, ADonatedBoneJumpsToThePileAndFiresTheShooterAndTheLastOneFinishesTheLab) {
    Lab()->LoadUnlocked(true, 0);
    // 18 of 20 leaves room for exactly two donations: the first makes 19, the second finishes the
    // lab, and the third carried bone is there to be refused.
    Lab()->LoadCollectibleAmt(18);
    Carry(3);
    pc->PayMonument(Lab()->scienceLabBoneTransformTarget, Lab());
    // The bone counts as soon as it is handed over, while the shooter waits for it to land.
    EXPECT_EQ(Lab()->monumentMoneyReceived, 19);
    EXPECT_TRUE(Lab()->dnaShooter->spawnedDNA.empty()) << "no strand before the bone lands";
    Run(FossilCollectible::HANDOFF_SECONDS + 2 * DT);
    ASSERT_EQ(Lab()->dnaShooter->spawnedDNA.size(), 1u);
    EXPECT_TRUE(Lab()->dnaShooter->spawnedDNA[0]->activeSelf()) << "a strand is in the air";
    pc->PayMonument(Lab()->scienceLabBoneTransformTarget, Lab());
    EXPECT_TRUE(Lab()->monumentFinished);
    EXPECT_EQ(Events(AnalyticsManager::LOGEVENTTYPE::COMPLETED_MONUMENT), 1);
    pc->PayMonument(Lab()->scienceLabBoneTransformTarget, Lab());
    EXPECT_EQ(pc->currentCollectibleCounter, 1) << "a finished lab takes no more";
}

// ---------------------------------------------------------------- interstitials

struct AdvertCase {
    const char* what;
    bool lab;
    int playerLevel;
    int requests;
};

struct EmptyBagAdverts : HandOff, ::testing::WithParamInterface<AdvertCase> {};

TEST_P(EmptyBagAdverts, AreAskedForAtTheLabAlwaysAndAtTheStationFromLevelFour) {
    const AdvertCase& c = GetParam();
    player->playerLevel = c.playerLevel;
    Carry(2);
    // Two passes for two bones, so only the second empties the bag. The single request expected at
    // level four and at the lab shows that adverts go by the emptied bag, not by the bone.
    for (int i = 0; i < 2; ++i) {
        if (c.lab) {
            Lab()->LoadUnlocked(true, 0);
            pc->PayMonument(Lab()->scienceLabBoneTransformTarget, Lab());
        } else {
            Sell();
        }
    }
    EXPECT_EQ(pc->currentCollectibleCounter, 0);
    EXPECT_EQ(ads->interstitialRequests, c.requests);
}

INSTANTIATE_TEST_SUITE_P(Cases, EmptyBagAdverts,
                         ::testing::Values(AdvertCase{"station at level three", false, 3, 0},
                                           AdvertCase{"station at level four", false, 4, 1},
                                           AdvertCase{"science lab at level one", true, 1, 1}),
                         test::NameFromWhat{});

// ---------------------------------------------------------------- the first-time player's sale milestones

struct MilestoneCase {
    const char* what;
    bool step6, step8, step11;
    bool unlockerPaid;
    int gold;
    int pathPoints;  // 0: nothing drawn
    bool step6After, step8After, step11After, completedAfter;
};

struct SaleMilestones : HandOff, ::testing::WithParamInterface<MilestoneCase> {};

TEST_P(SaleMilestones, TheFirstOpenOneDecidesWhenTheBagEmpties) {
    const MilestoneCase& c = GetParam();
    tutorial->tutorialCompleted = false;
    tutorial->step6 = c.step6;
    tutorial->step8 = c.step8;
    tutorial->step11 = c.step11;
    if (c.unlockerPaid) Unlocker()->unlocked = true;
    // One gold below the case's amount; the single bone sold adds the last one. For 125 the purse
    // holds 124 before the sale and 125 when the milestone is judged.
    Gold(c.gold - 1);
    Carry(1);
    Sell();
    // Two points are the character and the target; zero means no path was drawn.
    EXPECT_EQ(pc->playerLineRenderer->positionCount(), c.pathPoints);
    EXPECT_EQ(pc->showingTutorialPath(), c.pathPoints > 0);
    EXPECT_EQ(tutorial->step6, c.step6After);
    EXPECT_EQ(tutorial->step8, c.step8After);
    EXPECT_EQ(tutorial->step11, c.step11After);
    EXPECT_EQ(tutorial->tutorialCompleted, c.completedAfter);
}

// The steps are looked at in the order step6, step8, step11, and the first open one decides alone.
// With all three open and 124 gold, step6 is still short of 125, so the later ones stay untouched.
// At 125 step6 closes and step8 opens.
INSTANTIATE_TEST_SUITE_P(
    Cases, SaleMilestones,
    ::testing::Values(
        MilestoneCase{"helper hub gold short", true, false, false, false, 124, 0, true, false, false, false},
        MilestoneCase{"helper hub gold", true, false, false, false, 125, 2, false, true, false, false},
        MilestoneCase{"only the first open milestone counts", true, true, true, false, 124, 0, true, true,
                      true, false},
        MilestoneCase{"science lab gold", false, true, false, false, 250, 2, false, false, false, false},
        MilestoneCase{"next site gold leads to the unlocker", false, false, true, false, 300, 2, false, false,
                      false, false},
        MilestoneCase{"next site gold with the unlocker paid ends the tutorial", false, false, true, true,
                      300, 0, false, false, false, true}),
    test::NameFromWhat{});

TEST_F(HandOff, TheFirstFullSaleSavesTheSellingMilestone) {
    tutorial->tutorialCompleted = false;
    tutorial->step4 = true;
    Carry(2);
    Sell();
    // One bone is still in the bag after the first sale, and the milestone waits for the bag to be
    // empty.
    EXPECT_FALSE(save->currentSaveFile->tutorialSaveData.earnMoneyTute);
    Sell();
    EXPECT_TRUE(save->currentSaveFile->tutorialSaveData.earnMoneyTute);
    EXPECT_EQ(pc->playerLineRenderer->positionCount(), 2) << "back to the pit";
}

}  // namespace
