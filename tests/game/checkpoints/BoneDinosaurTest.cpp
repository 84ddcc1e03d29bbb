/*
 * Checks what happens when bones are sold at a dig site: the gold paid, the rise of the bone
 * dinosaur's fill marker, the dinosaur's growth, and which pop-up or bubble the station displays.
 * Stations builds five sites before every test. Sale tests fill the bag with Carry, call the
 * trigger handlers through Enter and Leave, step time with Run, then read the game state. Growth
 * tests skip the bag and call BuildDino on the station, one bone per call. The parameterised
 * suites repeat one scenario over a small table of cases.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "game/checkpoints/SpeechBubbleTrigger.h"
#include "game/ui/FloatingUI.h"
#include "support/CaseNames.h"
#include "tests/game/checkpoints/CheckPointFixture.h"

using namespace bf;
using namespace bf::game;
using bf::test::DT;

namespace {

// Shared base of all the suites here. The base SetUp has to run first, because Sites uses the
// level manager and site data it prepares.
struct Stations : test::CheckPointScene {
    void SetUp() override {
        CheckPointScene::SetUp();
        Sites(SITES);
        // The first site's station swaps its resting pop-up for the first-time one.
        Run(PopUpAnimation::SECONDS + 2 * DT);
    }
    // Sells the bag at the site's station until it is empty, or for at most `seconds`.
    void SellAll(int site, float seconds = 3.0f) {
        // This is what puts the player on the site; Enter only calls the station's handler and
        // moves nobody.
        levels->currentLevel = site;
        Enter(Station(site));
        // Running out of time does not fail here, so callers have to check the gold, the bag or
        // the bubble themselves.
        RunFor([&] { return pc->currentCollectibleCounter == 0; }, seconds);
        Leave(Station(site));
    }
};

// ---------------------------------------------------------------- fill and growth

struct FillCase {
    // Handed to NameFromWhat, which names the case in the test output.
    const char* what;
    int site;
    int full;      // gold at which the marker reaches the top
    int fullSize;  // gold at which the model has grown by a quarter
};

struct Filling : Stations, ::testing::WithParamInterface<FillCase> {};

// Adds one bone at a time and notes the gold total at which each milestone first shows. On the
// second site a bone is worth 2 gold, so bone 72 tops the marker at 144, bone 73 completes the
// dinosaur at 146 and bone 90 brings full size at 180.
TEST_P(Filling, TheMarkerTopsOutThenTheNextBoneCompletesAndTheModelGrowsToFullSize) {
    const FillCase& c = GetParam();
    SubmissionCheckPoint* st = Station(c.site);
    EXPECT_EQ(st->goldToMaxDinosaur, c.full);
    EXPECT_EQ(st->goldToMaxSizeDinosaur, c.fullSize);
    EXPECT_FLOAT_EQ(Marker(c.site)->localPosition().y, DINO_START);

    // -1 means not reached yet; each total is written once, so later bones cannot overwrite it.
    int toppedAt = -1, completedAt = -1, fullSizeAt = -1;
    float lastScale = 1;
    bool grewSteadily = true;
    // Goes 20 gold beyond full size, to 170 or 200, so that growth past the 1.25 limit would be
    // noticed.
    while (st->moneyReceived < c.fullSize + 20) {
        st->BuildDino(false);
        const int m = st->moneyReceived;
        // The small tolerance keeps float rounding from delaying the recorded total by one bone.
        if (toppedAt < 0 && Marker(c.site)->localPosition().y >= DINO_TOP - 1e-5f) toppedAt = m;
        if (completedAt < 0 && Site(c.site)->dinoBoneCompleted) completedAt = m;
        if (fullSizeAt < 0 && DinoScale(c.site) >= 1.25f) fullSizeAt = m;
        // A single shrinking step turns this false for good, even if the final size is right.
        grewSteadily = grewSteadily && DinoScale(c.site) >= lastScale;
        lastScale = DinoScale(c.site);
    }
    const int perBone = c.site + 1;
    EXPECT_EQ(toppedAt, c.full);
    EXPECT_EQ(completedAt, c.full + perBone) << "the bone after the one that tops the marker";
    EXPECT_EQ(fullSizeAt, c.fullSize);
    EXPECT_TRUE(grewSteadily);
    EXPECT_FLOAT_EQ(DinoScale(c.site), 1.25f);
    // Still one event although bones keep coming: on the first site 49 more follow completion at
    // 121.
    EXPECT_EQ(Events(AnalyticsManager::LOGEVENTTYPE::COMPLETED_BONES), 1);
    // The event numbers sites from one, while the codex index below counts from zero.
    EXPECT_EQ(analytics->loggedEvents.back().second, c.site + 1);
    EXPECT_TRUE(Site(c.site)->myLevelData.loggedDinoEvent);
    EXPECT_EQ(codex->currentCodexNewState, CodexNewState::FOSSIL);
    EXPECT_EQ(codex->currentAnimatingIndex, c.site);
}

INSTANTIATE_TEST_SUITE_P(Cases, Filling,
                         ::testing::Values(FillCase{"first site full at 120 full size at 150", 0, 120, 150},
                                           FillCase{"second site full at 144 full size at 180", 1, 144, 180}),
                         test::NameFromWhat{});

// 130 gold lies 10 into the 30 between a full marker at 120 and full size at 150, so the scale is
// about 1.083. One more bone makes it 11 of 30, about 1.092.
TEST_F(Stations, ALoadedCompleteDinosaurShowsGrownWithoutASecondEvent) {
    // Has to be set before the load, which already marks the dinosaur complete; the flag is what
    // keeps the event count at zero.
    Site(0)->myLevelData.loggedDinoEvent = true;  // as the save restores it
    Station(0)->LoadCollectibleAmt(130);
    EXPECT_TRUE(Site(0)->dinoBoneCompleted);
    EXPECT_NEAR(DinoScale(0), 1.0f + 0.25f * (10.0f / 30.0f), 1e-5f);
    EXPECT_GE(Marker(0)->localPosition().y, DINO_TOP);
    EXPECT_FALSE(Station(0)->flashMonBase->activeSelf()) << "a loaded station with gold shows no flash";
    Station(0)->BuildDino(false);
    EXPECT_EQ(Events(AnalyticsManager::LOGEVENTTYPE::COMPLETED_BONES), 0);
    EXPECT_NEAR(DinoScale(0), 1.0f + 0.25f * (11.0f / 30.0f), 1e-5f);
}

// The first bone lifts the marker straight past the knee height. With 2 of 144 gold it stands at
// 0.5 + 2.5 * 2 / 144, about 0.535, instead of just above its start at 0.
TEST_F(Stations, TheFirstBoneEverSoldFlashesTheStation) {
    EXPECT_FALSE(Station(1)->flashMonBase->activeSelf());
    Station(1)->BuildDino(false);
    EXPECT_TRUE(Station(1)->flashMonBase->activeSelf());
    EXPECT_FLOAT_EQ(Marker(1)->localPosition().y, DINO_KNEE + (DINO_TOP - DINO_KNEE) * 2.0f / 144.0f);
}

TEST_F(Stations, AHelperCompletingAnotherSitesDinosaurRecordsThatSite) {
    levels->currentLevel = 1;  // the player is away on the second site
    while (!Site(0)->dinoBoneCompleted) Station(0)->BuildDino(false);
    // Read from the save's own list, indexed by site, to prove the entry follows the station and
    // not currentLevel.
    const auto& logged = save->currentSaveFile->levelData.loggedDinoEventList;
    EXPECT_TRUE(logged[0]);
    EXPECT_FALSE(logged[1]);
}

// ---------------------------------------------------------------- selling

TEST_F(Stations, SellingPaysPerBoneFillsTheDinosaurAndSavesTheGoldAndTheStation) {
    // Four bones of the first site at 1 gold each explain every 4 below, in the player's gold, the
    // station and the save.
    Carry(4);
    SellAll(0);
    EXPECT_EQ(player->Gold(), 4);
    EXPECT_EQ(Station()->moneyReceived, 4);
    EXPECT_EQ(player->collectibleAmt, 0);
    EXPECT_TRUE(pc->collected.empty());
    const SaveData onDisk = Saved();
    EXPECT_EQ(onDisk.playerData.gold, 4);
    EXPECT_EQ(onDisk.levelData.checkPointSubmittedAmtDataList[0].earnMoneyCheckPoint, 4);
    // The HUD counts the gold as the bones land, and the bones go back to the pool.
    Run(1.0f);
    EXPECT_EQ(GoldText(), "4");
    EXPECT_EQ(std::count_if(pools->spawnedFossilCollectibles.begin(), pools->spawnedFossilCollectibles.end(),
                            [](FossilCollectible* b) { return b->gameObject()->activeSelf(); }),
              0);
}

struct FirstSaleCase {
    const char* what;
    int site;
    // Gold loaded into the station before the sale; 0 skips the load and leaves the station fresh.
    int savedBefore;
    bool sauropod;
};

struct FirstSale : Stations, ::testing::WithParamInterface<FirstSaleCase> {};

TEST_P(FirstSale, ShowsTheSauropodLineOnlyOnAFreshFirstSite) {
    const FirstSaleCase& c = GetParam();
    if (c.savedBefore > 0) Station(c.site)->LoadCollectibleAmt(c.savedBefore);
    Carry(1, c.site);
    SellAll(c.site);
    Run(PopUpAnimation::SECONDS);  // the first-time pop-up closes first
    const std::string said = BubbleText(Station(c.site));
    if (c.sauropod) {
        EXPECT_EQ(said, "This looks like a quadrupal Sauropod.");
    } else {
        // Which ordinary line appears is left open, so any entry of BUBBLES passes.
        EXPECT_NE(std::find(BUBBLES.begin(), BUBBLES.end(), said), BUBBLES.end()) << said;
    }
    // The player had left before it showed: it closes itself a second later and the resting
    // pop-up returns.
    EXPECT_TRUE(Station(c.site)->exitBubble);
    // Covers the delay before closing plus the closing animation, with two frames to spare for the
    // resting pop-up.
    Run(SubmissionCheckPoint::BUBBLE_CLOSE_DELAY + PopUpAnimation::SECONDS + 2 * DT);
    EXPECT_FALSE(Station(c.site)->exitBubble);
    EXPECT_FALSE(Shown(Station(c.site)->speechBubblePop));
    EXPECT_TRUE(Shown(Station(c.site)->normalEarnMoneyPopUP));
}

INSTANTIATE_TEST_SUITE_P(Cases, FirstSale,
                         ::testing::Values(FirstSaleCase{"first site never sold to", 0, 0, true},
                                           FirstSaleCase{"first site sold to before", 0, 5, false},
                                           FirstSaleCase{"second site", 1, 0, false}),
                         test::NameFromWhat{});

TEST_F(Stations, TheFirstSiteStartsWithItsFirstTimePopUp) {
    EXPECT_TRUE(Shown(Station(0)->ftuePopUp));
    EXPECT_FALSE(Shown(Station(0)->normalEarnMoneyPopUP));
    EXPECT_FALSE(Shown(Station(1)->ftuePopUp));
    EXPECT_TRUE(Shown(Station(1)->normalEarnMoneyPopUP));
}

// The bag holds only second-site bones, so the first site's station must leave both the gold and
// the bag count unchanged.
TEST_F(Stations, OnlyBonesOfAnotherSiteShowOneWrongBoneBubbleThatLeavingCloses) {
    Carry(2, 1);
    Enter(Station(0));
    Run(1.5f);
    EXPECT_EQ(player->Gold(), 0);
    EXPECT_EQ(pc->currentCollectibleCounter, 2);
    EXPECT_TRUE(Station(0)->showingWrongItem);
    EXPECT_TRUE(Shown(Station(0)->speechBubblePop));
    EXPECT_EQ(BubbleText(Station(0)), SubmissionCheckPoint::wrongBoneString);
    EXPECT_TRUE(Station(0)->canShowSpeechBubble) << "the wrong-bone bubble is not a speech bubble";
    Leave(Station(0));
    Run(2 * PopUpAnimation::SECONDS);
    EXPECT_FALSE(Station(0)->showingWrongItem);
    EXPECT_FALSE(Shown(Station(0)->speechBubblePop));
    EXPECT_TRUE(Shown(Station(0)->ftuePopUp)) << "the pop-up shown before it";
}

TEST_F(Stations, TheScienceLabsBoostRaisesWhatBothStationsShowAndPay) {
    constexpr int M = 3;
    // Applies the boost directly, without paying for or building the lab.
    Site(2)->OnFinishMonument(M);
    EXPECT_EQ(Station(2)->goldText->text, std::to_string(3 * M));
    EXPECT_EQ(Ads(2)->goldText->text, std::to_string(6 * M));
    Carry(1, 2);
    // Site 2 pays 3 a bone, so with the boost one bone brings 9 gold. The two bones sold later
    // through the ads station bring 18 each, for 45 in total.
    SellAll(2);
    EXPECT_EQ(player->Gold(), 3 * M);
    EXPECT_EQ(Station(2)->moneyReceived, 3 * M) << "the dinosaur fills faster too";

    ads->skipAds = true;
    Carry(2, 2);
    Enter(Ads(2));
    Run(SubmissionCheckPoint::ADS_FILL_SECONDS + 2 * DT);
    EXPECT_EQ(player->Gold(), 3 * M + 2 * 6 * M);
}

// ---------------------------------------------------------------- the ads station

struct AdsCase {
    const char* what;
    // Copied to skipAds: true lets the reward arrive, false leaves the request without one.
    bool advertWatched;
};

struct AdsSale : Stations, ::testing::WithParamInterface<AdsCase> {};

TEST_P(AdsSale, OfTenBonesAtTwiceFivePaysOneHundredAtOnceOnlyAfterTheAdvert) {
    const AdsCase& c = GetParam();
    // Site 4's ads station pays 2 x 5.
    ads->skipAds = c.advertWatched;
    Carry(6, 4);
    Carry(4, 1);  // the ads station takes bones of any site
    Enter(Ads(4));
    // Entering does not start the unloading; the gauge has to fill first.
    EXPECT_FALSE(Ads(4)->unloadingPlayer);
    Run(SubmissionCheckPoint::ADS_FILL_SECONDS / 2);
    // The bounds are loose on purpose: the gauge must be visibly under way at half time, but its
    // exact curve is not fixed.
    EXPECT_GT(Ads(4)->adsFilIMG->fillAmount, 0.2f);
    EXPECT_LT(Ads(4)->adsFilIMG->fillAmount, 1.0f);
    // The two extra frames absorb rounding, so the gauge surely completes within the run.
    Run(SubmissionCheckPoint::ADS_FILL_SECONDS / 2 + 2 * DT);
    // The request goes out in both cases; only its outcome differs.
    EXPECT_EQ(ads->rewardedRequests, 1);
    EXPECT_FLOAT_EQ(Ads(4)->adsFilIMG->fillAmount, 0.0f);
    int texts = 0;
    for (FloatingUI* f : ui->floatingUIPool) texts += f->gameObject()->activeSelf() ? 1 : 0;
    if (!c.advertWatched) {
        EXPECT_EQ(player->Gold(), 0);
        EXPECT_EQ(pc->currentCollectibleCounter, 10);
        EXPECT_EQ(player->collectibleAmt, 10);
        EXPECT_EQ(texts, 0);
        // Without the reward nothing was sold, so the payout checks below do not apply.
        return;
    }
    EXPECT_EQ(player->Gold(), 100);
    EXPECT_EQ(texts, 1) << "one credit, one floating text";
    // The counters drop to zero with the payment, while the collected list keeps its ten bones
    // until they have landed.
    EXPECT_EQ(pc->currentCollectibleCounter, 0);
    EXPECT_EQ(player->collectibleAmt, 0);
    EXPECT_FLOAT_EQ(pc->currentBagYOffSet, 0.0f);
    EXPECT_EQ(pc->collected.size(), 10u) << "bones leave the bag as they land";
    Run(2.0f);
    EXPECT_TRUE(pc->collected.empty());
    EXPECT_EQ(GoldText(), "100");
}

INSTANTIATE_TEST_SUITE_P(Cases, AdsSale,
                         ::testing::Values(AdsCase{"advert watched", true}, AdsCase{"no advert", false}),
                         test::NameFromWhat{});

TEST_F(Stations, LeavingTheAdsStationEmptiesItsGaugeAndSellsNothing) {
    ads->skipAds = true;
    Carry(3);
    Enter(Ads(0));
    // Leaves with the gauge only partly filled; the further second shows that it does not carry on
    // afterwards.
    Run(0.6f);
    Leave(Ads(0));
    EXPECT_FLOAT_EQ(Ads(0)->adsFilIMG->fillAmount, 0.0f);
    Run(1.0f);
    EXPECT_EQ(ads->rewardedRequests, 0);
    EXPECT_EQ(pc->currentCollectibleCounter, 3);
}

TEST_F(Stations, ThePassingBubbleOffersDoubleAndClosesAfterThreeSeconds) {
    auto* trigger = world.CreateObject("Psst")->AddComponent<SpeechBubbleTrigger>();
    trigger->submissionPointRef = Ads(0);
    // Called by hand with the player's collider, as if the character had walked past.
    trigger->OnTriggerEnter(*body);
    Run(PopUpAnimation::SECONDS + 2 * DT);
    EXPECT_TRUE(Shown(Ads(0)->speechBubblePop));
    EXPECT_EQ(BubbleText(Ads(0)), SubmissionCheckPoint::doublePriceString);
    EXPECT_FALSE(Shown(Ads(0)->normalEarnMoneyPopUP));
    // Slightly more than the three seconds, so the closing has happened by the time of the checks.
    Run(3.1f);
    EXPECT_FALSE(Shown(Ads(0)->speechBubblePop));
    EXPECT_TRUE(Shown(Ads(0)->normalEarnMoneyPopUP));
}

}  // namespace
