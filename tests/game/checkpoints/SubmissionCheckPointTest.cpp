/*
 * Checks, on a scene of several dig sites, how a checkpoint sets its price, takes gold or bones,
 * unlocks, saves and reloads its progress, and speaks through its bubble. The tests drive the real
 * checkpoints: they set purse, bag and unlock state, step the world inside the volume, then
 * compare the purse, the checkpoint's moneyReceived, its child objects and the save file. Gold
 * leaves the purse tick by tick, at a speed kept in the player controller's tickSpeed, so results
 * depend on how long the world runs between entering and leaving. LoadUnlocked sets a starting
 * payment without going through those ticks.
 */
#include <gtest/gtest.h>

#include "support/CaseNames.h"
#include "tests/game/checkpoints/CheckPointFixture.h"

using namespace bf;
using namespace bf::game;
using bf::test::DT;

namespace {

// The sites are created after the base scene, and one world step runs before the test body, so
// each test starts with sites that have been through a frame.
struct CheckPoints : test::CheckPointScene {
    void SetUp() override {
        CheckPointScene::SetUp();
        Sites(SITES);
        world.Step(DT);
    }
    std::string Price(int amount) const { return std::to_string(amount) + Const::GOLD_COIN; }
};

// ---------------------------------------------------------------- prices

struct PriceCase {
    // Also becomes the readable test name, through NameFromWhat.
    const char* what;
    int kind;  // index into a site's checkpoints
    // Indexed by site number, so it needs an entry for each of the SITES sites the loop visits.
    int prices[5];
};

struct Prices : CheckPoints, ::testing::WithParamInterface<PriceCase> {};

TEST_P(Prices, OfEveryKindOnSitesZeroToFour) {
    const PriceCase& c = GetParam();
    for (int site = 0; site < SITES; ++site) {
        SubmissionCheckPoint* cp = Site(site)->submissionCheckPoints[static_cast<size_t>(c.kind)];
        SCOPED_TRACE(site);
        // Checkpoints that are bought show a price on unlockText. The two selling stations have no
        // unlock step and show what one bone earns on goldText instead. A max-level unlocker still
        // has a cost, but its price label is hidden, so the text is not compared.
        if (cp->unlock) {
            EXPECT_EQ(cp->myUnlockCost, c.prices[site]);
            if (!cp->isMaxLevelUnlocker) {
                EXPECT_EQ(cp->unlockText->text, Price(c.prices[site]));
            }
        } else {
            EXPECT_EQ(cp->goldText->text, std::to_string(c.prices[site]));
        }
    }
}

// The second value is the position in submissionCheckPoints, so reordering a site's checkpoints
// breaks these rows. The pet hub's price grows by half per site with the fraction dropped: 150,
// 225, 337.5, 506.25 and 759.375 give 150, 225, 337, 506 and 759.
INSTANTIATE_TEST_SUITE_P(
    Cases, Prices,
    ::testing::Values(PriceCase{"station pays the site number per bone", 0, {1, 2, 3, 4, 5}},
                      PriceCase{"ads station pays double", 1, {2, 4, 6, 8, 10}},
                      PriceCase{"helper hub", 2, {25, 400, 800, 1600, 3200}},
                      PriceCase{"pet hub", 3, {150, 225, 337, 506, 759}},
                      PriceCase{"science lab from its list", 4, {250, 500, 1000, 2000, 4000}},
                      PriceCase{"level unlocker", 5, {300, 283, 509, 917, 1650}}),
    test::NameFromWhat{});

TEST_F(CheckPoints, TheLastSitesLevelUnlockersAreCurators) {
    // Four sites may exist: the fourth site's unlocker (and any beyond) has no site to open.
    for (int site = 0; site < SITES; ++site) {
        SubmissionCheckPoint* u = Unlocker(site);
        SCOPED_TRACE(site);
        EXPECT_EQ(u->isMaxLevelUnlocker, site >= 3);
        EXPECT_EQ(u->maxLevelCurator->activeSelf(), site >= 3);
        EXPECT_EQ(u->unlockText->gameObject()->activeSelf(), site < 3);
    }
}

// ---------------------------------------------------------------- entering

struct EnterCase {
    // A row gives the checkpoint's position, the bones in the bag, whether it is already bought,
    // and whether unloadingPlayer must be set right after entering.
    const char* what;
    int kind;
    int bones;
    bool unlocked;
    bool unloads;
};

struct Entering : CheckPoints, ::testing::WithParamInterface<EnterCase> {};

TEST_P(Entering, StartsUnloadingOnlyWhereThereIsSomethingToHandOver) {
    const EnterCase& c = GetParam();
    SubmissionCheckPoint* cp = Site(0)->submissionCheckPoints[static_cast<size_t>(c.kind)];
    // Must come before Enter, because what entering does depends on whether the checkpoint is
    // already unlocked.
    if (c.unlocked) cp->LoadUnlocked(true, 0);
    Carry(c.bones);
    Enter(cp);
    EXPECT_EQ(cp->unloadingPlayer, c.unloads);
}

// The flag says only that unloading has begun, not that something was handed over: a locked hub
// sets it even with an empty purse. Once bought, only the lab still unloads, and only with bones
// in the bag.
INSTANTIATE_TEST_SUITE_P(
    Cases, Entering,
    ::testing::Values(EnterCase{"locked hub with no bones and no gold still pays", 2, 0, false, true},
                      EnterCase{"locked unlocker with bones pays", 5, 3, false, true},
                      EnterCase{"station with no bones does nothing", 0, 0, false, false},
                      EnterCase{"station with bones sells", 0, 2, false, true},
                      EnterCase{"ads station fills its gauge instead", 1, 2, false, false},
                      EnterCase{"unlocked helper hub does nothing", 2, 2, true, false},
                      EnterCase{"unlocked pet hub opens the shop", 3, 0, true, false},
                      EnterCase{"unlocked lab with bones takes them", 4, 1, true, true},
                      EnterCase{"unlocked lab with no bones does nothing", 4, 0, true, false}),
    test::NameFromWhat{});

TEST_F(CheckPoints, AnUnlockedPetHubOpensThePetShopAndOnlyThePlayerCounts) {
    PetHub()->LoadUnlocked(true, 0);
    GameObject* stranger = world.CreateObject("Stranger");
    auto* box = stranger->AddComponent<BoxCollider>();
    // The trigger is called directly with a collider that lacks the player's tag, so the tag alone
    // decides that no shop opens.
    PetHub()->OnTriggerEnter(*box);  // untagged
    EXPECT_EQ(petShop->openRequests, 0);
    Enter(PetHub());
    EXPECT_EQ(petShop->openRequests, 1);
}

// ---------------------------------------------------------------- paying

TEST_F(CheckPoints, NothingIsPaidWhileThePlayerStandsOnDirt) {
    Gold(100);
    pc->onDirt = true;
    Enter(HelperHub());
    Run(2.0f);
    EXPECT_EQ(player->Gold(), 100);
    EXPECT_EQ(HelperHub()->moneyReceived, 0);
    // The player has not left the volume, so payment has to start by itself once the dirt flag
    // clears, without a second entry.
    pc->onDirt = false;
    Run(0.1f);
    EXPECT_LT(player->Gold(), 100);
    // What left the purse must equal what the checkpoint booked, however many ticks fitted into
    // the time.
    EXPECT_EQ(100 - player->Gold(), HelperHub()->moneyReceived);
}

TEST_F(CheckPoints, ASecondVisitAfterASecondOfUnloadingTicksEveryFrameFromTheStart) {
    Gold(100000);
    SubmissionCheckPoint* u = Unlocker(1);  // 283 gold
    Enter(u);
    // A tick every 0.05 s: each adds twice the frame time to the ramp.
    float before = pc->tickSpeed;
    Run(0.5f);
    EXPECT_NEAR(pc->tickSpeed - before, 10 * 2 * DT, 1e-4f);
    // Brings the stay to 1.1 s, past the one second after which payment goes from a tick every
    // 0.05 s to a payment every frame.
    Run(0.6f);
    Leave(u);
    EXPECT_FALSE(u->unloadingPlayer);
    Run(1.0f);
    // Leaving a checkpoint still locked keeps the ramp; coming back pays every frame as well.
    before = pc->tickSpeed;
    Enter(u);
    Run(0.5f);
    // Half a second holds 30 frames and 10 ticks of 0.05 s. Both add to the ramp, giving 40
    // additions of twice the frame time, against 10 during the first visit's first half second.
    EXPECT_NEAR(pc->tickSpeed - before, (30 + 10) * 2 * DT, 1e-4f);
}

TEST_F(CheckPoints, TheCrossingTickUnlocksOnceAndTakesOnlyWhatWasLeftOfThePrice) {
    HelperHub()->LoadUnlocked(false, 23);  // 2 of 25 left
    Gold(50);
    pc->tickSpeed = 3.5f;  // the ramp is at 4 a tick, but only 2 are still to pay
    Enter(HelperHub());
    Run(2 * SubmissionCheckPoint::UNLOAD_TIME);
    EXPECT_EQ(HelperHub()->moneyReceived, 25);
    EXPECT_EQ(player->Gold(), 48);
    EXPECT_TRUE(HelperHub()->unlocked);
    EXPECT_TRUE(HelperHub()->tentGO->activeSelf());
    EXPECT_TRUE(HelperHub()->helperShopEntrance->gameObject()->activeSelf());
    EXPECT_FALSE(HelperHub()->unlockers->activeSelf());
    EXPECT_FALSE(HelperHub()->unlockCollider->enabled());
    EXPECT_TRUE(save->currentSaveFile->levelData.helperHubsUnlocked[0]);
    EXPECT_EQ(Events(AnalyticsManager::LOGEVENTTYPE::FTUE_UNLOCKED_HELPER), 1);

    // Further ticks in the same frames, and later ones, take nothing.
    HelperHub()->GainUnlockFee(10, true);
    Run(1.5f);
    EXPECT_EQ(HelperHub()->moneyReceived, 25);
    EXPECT_EQ(player->Gold(), 48);
    EXPECT_EQ(Events(AnalyticsManager::LOGEVENTTYPE::FTUE_UNLOCKED_HELPER), 1);
}

TEST_F(CheckPoints, AScienceLabTakesNoGoldWhileItFinishesOpening) {
    // The lab costs 250, so one gold is left to pay and the unlock comes early in the run.
    Lab()->LoadUnlocked(false, 249);
    Gold(1000);
    pc->tickSpeed = 10;
    Enter(Lab());
    Run(1.2f);  // the second of unloading: every frame pays from here, also while it opens
    EXPECT_TRUE(Lab()->unlocked);
    EXPECT_FALSE(Lab()->unloadingPlayer) << "donations start in the donation volume";
    // Gold taken from the purse without being counted in moneyReceived would break this equality.
    EXPECT_EQ(1000 - player->Gold(), Lab()->moneyReceived - 249);
    EXPECT_TRUE(Lab()->buildCollider->enabled());
    EXPECT_TRUE(save->currentSaveFile->levelData.monumentsUnlocked[0]);
    EXPECT_EQ(Events(AnalyticsManager::LOGEVENTTYPE::FTUE_DINOPARK_UNLOCKED), 1);
}

TEST_F(CheckPoints, EveryPaidTickKeepsThePartialPaymentSoStoppingLosesNoGold) {
    // 40 gold cannot cover the pet hub's 150, so the payment is bound to stay partial.
    Gold(40);
    Enter(PetHub());
    Run(0.3f);
    const int paid = PetHub()->moneyReceived;
    ASSERT_GT(paid, 0);
    // Without leaving: the file already holds what left the purse and where it went.
    const SaveData onDisk = Saved();
    EXPECT_EQ(onDisk.playerData.gold, 40 - paid);
    EXPECT_EQ(onDisk.levelData.checkPointUnlockAmtDataList[0].petHubCheckPointAmt, paid);
    // Each kind of checkpoint has its own field in the site's slot, and paying one must not write
    // to another.
    EXPECT_EQ(onDisk.levelData.checkPointUnlockAmtDataList[0].helperCheckPointAmt, 0);
}

TEST_F(CheckPoints, PayingTheHelperHubDuringTheTutorialOpensTheShopAndSavesTheMilestone) {
    tutorial->tutorialCompleted = false;
    HelperHub()->LoadUnlocked(false, 24);
    Gold(10);
    const float z = character->transform()->position().z;
    Enter(HelperHub());
    Run(0.1f);
    ASSERT_TRUE(HelperHub()->unlocked);
    EXPECT_EQ(helperShop->openRequests, 1);
    const TutorialSaveData& t = save->currentSaveFile->tutorialSaveData;
    // Only the steps up to the helper shop are marked as done. The later ones stay false, so the
    // saved tutorial is still unfinished.
    EXPECT_TRUE(t.earnMoneyTute && t.unlockShopTute);
    EXPECT_FALSE(t.unlockScienceLab || t.tutorialCompleted);
    // The character is pushed back out of the hub.
    Run(0.05f);
    EXPECT_LT(character->transform()->position().z, z - 0.2f);
}

// With 299 of 300 paid, a single gold completes the purchase. That also ends a running tutorial:
// the current step is cleared, and the milestone goes into the save data.
TEST_F(CheckPoints, PayingTheLevelUnlockerBuildsTheNextSiteAndHidesItself) {
    tutorial->tutorialCompleted = false;
    tutorial->step11 = true;
    Unlocker(0)->LoadUnlocked(false, 299);
    Gold(5);
    Enter(Unlocker(0));
    Run(0.1f);
    EXPECT_FALSE(Unlocker(0)->gameObject()->activeSelf());
    EXPECT_FALSE(Unlocker(0)->unloadingPlayer);
    EXPECT_TRUE(tutorial->tutorialCompleted);
    EXPECT_FALSE(tutorial->step11);
    EXPECT_TRUE(save->currentSaveFile->tutorialSaveData.unlockNewLevel);
}

TEST_F(CheckPoints, LeavingALockedCheckPointSavesItsPartialPaymentInItsOwnSlot) {
    Gold(30);
    Enter(Unlocker(2));
    Run(0.5f);
    Leave(Unlocker(2));
    const int paid = Unlocker(2)->moneyReceived;
    ASSERT_GT(paid, 0);
    // The slot index is the site number, and bridgeCheckPointAmt is the field that holds the level
    // unlocker's payment.
    const auto& slot = save->currentSaveFile->levelData.checkPointUnlockAmtDataList[2];
    EXPECT_EQ(slot.bridgeCheckPointAmt, paid);
    EXPECT_EQ(slot.helperCheckPointAmt + slot.petHubCheckPointAmt + slot.monumentCheckPointAmt, 0);
    // The label shows what is still owed, not the full price of 509.
    EXPECT_EQ(Unlocker(2)->unlockText->text, Price(509 - paid));
}

// ---------------------------------------------------------------- loading

TEST_F(CheckPoints, LoadingRestoresPartialPaymentsAndFinishedUnlocks) {
    // Works on a copy of the save data, so the state passed to OnLoad is exactly what is set here
    // on top of the scene's own.
    LevelSaveData saved = save->currentSaveFile->levelData;
    saved.levelUnlockedCount = 2;
    saved.helperHubsUnlocked = {true, false, false, false, false};
    saved.petHubsUnlocked = {false, true, false, false, false};
    saved.checkPointUnlockAmtDataList[0].bridgeCheckPointAmt = 120;
    saved.checkPointUnlockAmtDataList[0].petHubCheckPointAmt = 50;
    saved.checkPointUnlockAmtDataList[1].helperCheckPointAmt = 100;
    levels->OnLoad(saved);

    EXPECT_EQ(Unlocker(0)->moneyReceived, 120);
    EXPECT_EQ(Unlocker(0)->unlockText->text, Price(180));
    // The bar shows the paid share: 120 of 300 is 0.4, which leaves the 180 on the label. In the
    // same way 50 of 150 leaves 100, and 100 of 400 leaves 300.
    EXPECT_FLOAT_EQ(Unlocker(0)->fillUnlockIMG->fillAmount, 0.4f);
    EXPECT_EQ(PetHub(0)->unlockText->text, Price(100));
    EXPECT_FALSE(PetHub(0)->unlocked);
    EXPECT_EQ(HelperHub(1)->unlockText->text, Price(300));

    EXPECT_TRUE(HelperHub(0)->unlocked);
    EXPECT_TRUE(HelperHub(0)->tentGO->activeSelf());
    EXPECT_FALSE(HelperHub(0)->unlockers->activeSelf());
    EXPECT_TRUE(PetHub(1)->unlocked);
    EXPECT_TRUE(PetHub(1)->petShopModel->activeSelf());
    EXPECT_TRUE(PetHub(1)->petHubEntranceUI->activeSelf());
    // A restored unlock plays nothing and opens no shop.
    EXPECT_EQ(helperShop->openRequests, 0);
    // The restored helper hub of site 0 still sends its analytics event once, although nothing is
    // played or opened.
    EXPECT_EQ(Events(AnalyticsManager::LOGEVENTTYPE::FTUE_UNLOCKED_HELPER), 1) << "sent again for site 0";
}

// ---------------------------------------------------------------- the max-level curator

TEST_F(CheckPoints, TheMaxLevelCuratorSpeaksOfUnfinishedDinosaursThenOfSitesToCome) {
    SubmissionCheckPoint* curator = Unlocker(3);
    // More than enough for any unlocker's price, so an unchanged purse shows that the curator
    // never charges.
    Gold(10000);
    Enter(curator);
    EXPECT_FALSE(curator->unloadingPlayer);
    EXPECT_TRUE(Shown(curator->speechBubblePop));
    EXPECT_EQ(BubbleText(curator), SubmissionCheckPoint::maxLevelNotFullString);
    Run(1.0f);
    EXPECT_EQ(player->Gold(), 10000);
    // Leaving starts closing at once.
    Leave(curator);
    Run(PopUpAnimation::SECONDS + 2 * DT);
    EXPECT_FALSE(Shown(curator->speechBubblePop));

    // The closing message needs both flags, bones and live dinosaur, on the sites; clearing one
    // flag on one site below is enough to bring the first message back.
    for (Level* level : levels->activeLevelArea) level->dinoBoneCompleted = level->dinoLiveCompleted = true;
    Enter(curator);
    EXPECT_EQ(BubbleText(curator), SubmissionCheckPoint::maxLevelFullString);
    // One site still without its live dinosaur: back to the first message.
    Leave(curator);
    // The bubble has to finish closing before the next entry, since a request made while one is
    // open leaves the old text in place.
    Run(PopUpAnimation::SECONDS + 2 * DT);
    Site(2)->dinoLiveCompleted = false;
    Enter(curator);
    EXPECT_EQ(BubbleText(curator), SubmissionCheckPoint::maxLevelNotFullString);
}

// ---------------------------------------------------------------- speech bubbles

TEST_F(CheckPoints, ABubbleShowsOnceUntilItsHideHasClosedIt) {
    SubmissionCheckPoint* cp = Station();
    cp->ShowSpeechBubble("first");
    cp->ShowSpeechBubble("second");
    EXPECT_EQ(BubbleText(cp), "first");
    EXPECT_FALSE(cp->canShowSpeechBubble);
    bool ended = false;
    int ends = 0;
    // The third argument runs when the hide has finished. Two different callbacks show which of
    // the two hides got that far.
    cp->HideSpeechBubble(1.0f, nullptr, [&] { ++ends; });
    Run(0.5f);
    EXPECT_TRUE(Shown(cp->speechBubblePop));
    // A new hide replaces the pending one: its delay starts again, and only its end runs.
    cp->HideSpeechBubble(1.0f, nullptr, [&] { ended = true; });
    // This point is 1.5 s and two frames after the first hide but only 1 s and two frames after
    // the second. The second close has just begun, so the pop-up is still active; had the first
    // hide survived, it would be gone.
    Run(0.5f + 0.5f + 2 * DT);  // past the first hide's close
    EXPECT_TRUE(Shown(cp->speechBubblePop));
    Run(0.5f);
    EXPECT_FALSE(Shown(cp->speechBubblePop));
    EXPECT_TRUE(ended);
    EXPECT_EQ(ends, 0);
    EXPECT_TRUE(cp->canShowSpeechBubble);
    cp->ShowSpeechBubble("third");
    EXPECT_EQ(BubbleText(cp), "third");
}

TEST_F(CheckPoints, AMissingBubbleTextIsReportedAndTheRequestIgnored) {
    SubmissionCheckPoint* cp = Station();
    cp->speechBubbleText = nullptr;
    cp->ShowSpeechBubble("hello");
    cp->HideSpeechBubble(0);
    // One message from the show and one from the hide. The show must also leave
    // canShowSpeechBubble true, or the checkpoint would refuse later bubbles.
    EXPECT_EQ(log.Count("EarnMoneyStation speech bubble null"), 2);
    EXPECT_TRUE(cp->canShowSpeechBubble);
    EXPECT_FALSE(Shown(cp->speechBubblePop));
}

}  // namespace
