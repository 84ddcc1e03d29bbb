/*
 * Plays one site's science lab through its whole life: bought on its pad, opened, filled with
 * bones, completed, and restored from a save. Tests set up a state with Load, which edits the save
 * in place and feeds it to the level manager, then put the character in the pad or donation volume
 * and let simulated time run. Most checks straddle a delay, running to just before it and then
 * just past it, so the order and length of the runs matter. Later fixtures add the live dinosaur
 * that a completed lab releases.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/physics/Rigidbody.h"
#include "support/CaseNames.h"
#include "tests/game/checkpoints/CheckPointFixture.h"

using namespace bf;
using namespace bf::game;
using bf::test::DT;

namespace {

// The fixture's labs need 20 bones and reward their site's stations threefold; site 0's lab
// costs 250.
struct ScienceLab : test::CheckPointScene {
    void SetUp() override {
        CheckPointScene::SetUp();
        // Two sites, so that a bone of site 1 can serve as the wrong bone for site 0's lab.
        Sites(2);
        world.Step(DT);
    }

    SubmissionCheckPoint* L() const { return Lab(0); }

    // The character is put down at `at` and the world runs on for a couple of frames, so the
    // volumes there notice it.
    void StandAt(const Vec3& at) {
        // The body is placed directly rather than walked, so no time passes on the way and no
        // volume between the two spots is entered.
        character->GetComponent<Rigidbody>()->SetPosition(at);
        world.Step(DT);
    }
    void StandOnThePad() { StandAt(L()->transform()->position()); }
    void StandInTheDonationVolume() { StandAt(L()->buildCollider->transform()->position()); }
    void WalkAway() { StandAt(Vec3(0, 0, -20)); }

    // Restores site 0's lab from the save as a new start of the game would.
    void Load(bool unlocked, int paid, int given) {
        // A reference into the current save, not a copy: the three fields are changed there before
        // OnLoad reads them, and later checks of the save see the same object.
        LevelSaveData& s = save->currentSaveFile->levelData;
        s.monumentsUnlocked[0] = unlocked;
        s.checkPointUnlockAmtDataList[0].monumentCheckPointAmt = paid;
        s.checkPointSubmittedAmtDataList[0].monumentCheckPoint = given;
        levels->OnLoad(s);
    }

    float Yaw(Transform* t) const { return Math::ToEuler(t->rotation()).y; }
    // The height of the quad that shows how far the lab dinosaur is filled. With bones given it is
    // 3 - 2 * given / needed, so it falls from near 3 to 1 as the lab fills.
    float LabMarker() const { return L()->scienceLabDinosaurController->quad->localPosition().y; }
    std::string Given() const { return L()->monumentBuiltText->text; }
    int SavedGiven() const {
        return save->currentSaveFile->levelData.checkPointSubmittedAmtDataList[0].monumentCheckPoint;
    }
    int DinoparkEvents() const { return Events(AnalyticsManager::LOGEVENTTYPE::FTUE_DINOPARK_UNLOCKED); }
};

// Brings a difference of two yaws into -180 to 180, since an Euler yaw can jump by a full turn
// while a door swings. A door going from 100 to 220 degrees may read -140 afterwards: -140 - 100 =
// -240, which becomes 120.
float Wrapped(float degrees) {
    while (degrees > 180) degrees -= 360;
    while (degrees < -180) degrees += 360;
    return degrees;
}

// ---------------------------------------------------------------- buying and opening

TEST_F(ScienceLab, BoughtOnItsPadItOpensTwoFramesLaterThenTheLockFogAndDoorsGo) {
    Gold(1000);
    // One coin short of the price of 250, so the payment ends well within the two second limit
    // below.
    Load(false, 249, 0);
    // The closed pose is the reference for both doors; the swing is measured as a difference, so
    // the doors' placement in the scene does not matter.
    const float left = Yaw(L()->leftDoor), right = Yaw(L()->rightDoor);
    StandOnThePad();
    ASSERT_TRUE(RunFor([&] { return L()->UnlockPaid(); }, 2.0f));
    EXPECT_FALSE(L()->unlocked) << "the unlock completes two frame times after the price is reached";
    // The pad stops taking payments as soon as the price is reached, ahead of the unlock itself.
    EXPECT_FALSE(L()->unlockCollider->enabled());
    Run(2 * DT);
    ASSERT_TRUE(L()->unlocked);
    EXPECT_FALSE(L()->unloadingPlayer) << "donations start in the donation volume";
    EXPECT_TRUE(L()->buildCollider->enabled());
    EXPECT_FALSE(L()->monumentUnlockCanvas->activeSelf());
    EXPECT_TRUE(L()->monumentBuiltCanvas->activeSelf());
    EXPECT_EQ(Given(), "0 / 20");
    EXPECT_EQ(L()->dinosaurNameText->text, "Test Rex 0");
    EXPECT_TRUE(Shown(L()->scienceLabFTUE));
    EXPECT_TRUE(save->currentSaveFile->levelData.monumentsUnlocked[0]);
    EXPECT_EQ(DinoparkEvents(), 1);

    // The lock plays its opening for a second while the fog still hides the hall.
    EXPECT_TRUE(L()->lockAnimator->enabled());
    // The time since the unlock adds up over these runs: 0.9 s is short of the lock's second, and
    // 0.15 s more makes 1.05 s, just past it.
    Run(0.9f);
    EXPECT_TRUE(L()->fogGO->activeSelf());
    EXPECT_TRUE(L()->lockAnimator->gameObject()->activeSelf());
    Run(0.15f);
    EXPECT_FALSE(L()->fogGO->activeSelf());
    EXPECT_FALSE(L()->lockAnimator->gameObject()->activeSelf());
    // Then the doors swing 120 degrees apart over half a second.
    Run(0.25f);
    // About 1.3 s after the unlock the half second swing is under way. The wide bounds only ask
    // that the door is between its two ends, not at an exact angle.
    EXPECT_GT(Wrapped(Yaw(L()->leftDoor) - left), 30.0f);
    EXPECT_LT(Wrapped(Yaw(L()->leftDoor) - left), 90.0f);
    // This reaches 1.6 s, past the end of the swing at about 1.5 s.
    Run(0.3f);
    EXPECT_NEAR(Wrapped(Yaw(L()->leftDoor) - left), 120.0f, 0.1f);
    EXPECT_NEAR(Wrapped(Yaw(L()->rightDoor) - right), -120.0f, 0.1f);

    // Stepping off and on again gives the pad a fresh entry, which must not report the unlock a
    // second time.
    WalkAway();
    StandOnThePad();
    EXPECT_EQ(DinoparkEvents(), 1) << "sent once, at the live unlock";
}

// ---------------------------------------------------------------- loading

struct LoadCase {
    const char* what;
    bool unlocked;
    int paid, given;
    const char* shows;  // the count display, or the price left
    // The expected outcome: the first time pop up is showing, the doors stand open with the fog
    // gone, and the lab is completed with its live dinosaur out.
    bool firstTime, doorsOpen, live;
    float marker;
};

struct Loading : ScienceLab, ::testing::WithParamInterface<LoadCase> {};

// One set of checks serves each state, with expectations derived from the case's flags, so a new
// case needs only a new row.
TEST_P(Loading, RestoresTheLabInEachState) {
    const LoadCase& c = GetParam();
    // Read before the load, while the door is still closed.
    const float left = Yaw(L()->leftDoor);
    // Must come before the load, so that a save found on disk at the end can only have been
    // written by the restoring.
    ForgetSaveOnDisk();
    Load(c.unlocked, c.paid, c.given);
    // Far shorter than the second of the lock and the half second of the swing, so doors found
    // open here were put there by the load and not animated.
    Run(0.1f);
    EXPECT_EQ(L()->unlocked, c.unlocked);
    if (c.unlocked) {
        EXPECT_EQ(Given(), c.shows);
    } else {
        // The price left, not the amount paid: 250 - 100 = 150 for the locked case.
        EXPECT_EQ(L()->unlockText->text, std::string(c.shows) + Const::GOLD_COIN);
    }
    EXPECT_EQ(L()->buildCollider->enabled(), c.unlocked);
    EXPECT_EQ(L()->fogGO->activeSelf(), !c.doorsOpen);
    EXPECT_NEAR(Wrapped(Yaw(L()->leftDoor) - left), c.doorsOpen ? 120.0f : 0.0f, 0.01f) << "no swing on load";
    EXPECT_EQ(Shown(L()->scienceLabFTUE), c.firstTime);
    EXPECT_NEAR(LabMarker(), c.marker, 1e-5f);
    EXPECT_EQ(L()->monumentFinished, c.live);
    EXPECT_EQ(L()->liveDinosaur != nullptr, c.live);
    EXPECT_EQ(L()->scienceLabDinosaurGO->activeSelf(), !c.live);
    EXPECT_EQ(L()->dnaShooter->gameObject()->activeSelf(), !c.live) << "a completed lab's shooter is gone";
    EXPECT_EQ(Site(0)->dinoLiveCompleted, c.live);
    // The threefold reward applied once: the station goes from 1 to 3 gold and the ads station
    // from 2 to 6.
    EXPECT_EQ(Station(0)->goldText->text, c.live ? "3" : "1");
    EXPECT_EQ(Ads(0)->goldText->text, c.live ? "6" : "2");
    // A restored live dinosaur marks the codex again: it turns to the dinosaur page and, the
    // first time, reveals the codex button and records that.
    EXPECT_EQ(codex->onFossil, !c.live);
    EXPECT_EQ(codex->IsActive(), c.live);
    EXPECT_EQ(DinoparkEvents(), 0) << "never on load";
    EXPECT_EQ(SaveOnDisk(), c.live) << "restoring writes nothing but the codex's first mark";
    if (c.live) {
        EXPECT_TRUE(Saved().playerData.shownCodex);
    }
    EXPECT_FALSE(L()->monumentFlash->activeSelf());
}

// The marker for 7 of 20 bones is 3 - 2 * 7 / 20 = 2.3, and for all 20 it is 3 - 2 = 1. The locked
// lab and the open lab without bones both keep the start height.
INSTANTIATE_TEST_SUITE_P(
    Cases, Loading,
    ::testing::Values(
        LoadCase{"locked and partly paid", false, 100, 0, "150", false, false, false, ScienceLab::LAB_START},
        LoadCase{"open with no bones shows its first time pop up again", true, 0, 0, "0 / 20", true, true,
                 false, ScienceLab::LAB_START},
        LoadCase{"open with some bones", true, 0, 7, "7 / 20", false, true, false,
                 3.0f - 2.0f * 7.0f / 20.0f},
        LoadCase{"completed", true, 0, 20, "<color=green>COMPLETED</color>", false, true, true, 1.0f}),
    test::NameFromWhat{});

// ---------------------------------------------------------------- donating

struct DonateCase {
    const char* what;
    int loaded;  // bones given before this run
    int carried;
    // Whether the flash is showing right after the first bone of this run; it is expected only
    // when the lab held none before.
    bool flash;
    std::vector<std::string> counts;  // the display after each bone
};

struct Donating : ScienceLab, ::testing::WithParamInterface<DonateCase> {};

TEST_P(Donating, EachBoneCountsAndTheLastOneCompletesTheLab) {
    const DonateCase& c = GetParam();
    Load(true, 0, c.loaded);
    Carry(c.carried);
    StandInTheDonationVolume();
    EXPECT_TRUE(L()->unloadingPlayer);
    // Waits for one bone at a time, so each text is read before the next bone can change it. The
    // limit of 0.5 s applies to each bone, not to the whole bag.
    for (size_t i = 0; i < c.counts.size(); ++i) {
        const int before = L()->monumentMoneyReceived;
        ASSERT_TRUE(RunFor([&] { return L()->monumentMoneyReceived > before; }, 0.5f)) << i;
        EXPECT_EQ(Given(), c.counts[i]) << i;
        if (i == 0) {
            EXPECT_EQ(L()->monumentFlash->activeSelf(), c.flash);
        }
    }
    // Only the bones that were counted leave the bag. In the completing case 18 + 2 reaches 20, so
    // one of the three carried stays behind.
    EXPECT_EQ(pc->currentCollectibleCounter, c.carried - static_cast<int>(c.counts.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Donating,
    ::testing::Values(DonateCase{"the first bone ever flashes", 0, 2, true, {"1 / 20", "2 / 20"}},
                      DonateCase{"a loaded lab with bones does not flash", 5, 1, false, {"6 / 20"}},
                      DonateCase{"the twentieth of twenty completes it",
                                 18,
                                 3,
                                 false,
                                 {"19 / 20", "<color=green>COMPLETED</color>"}}),
    test::NameFromWhat{});

// The count rises at once but the marker waits 1.2 s: it is unchanged 1.1 s after the bone, and at
// 1.25 s it stands at 3 - 2 / 20 = 2.9.
TEST_F(ScienceLab, TheLabDinosaurFillsASecondAndAFifthAfterEachBone) {
    Load(true, 0, 0);
    EXPECT_FLOAT_EQ(LabMarker(), LAB_START);
    Carry(1);
    StandInTheDonationVolume();
    ASSERT_TRUE(RunFor([&] { return L()->monumentMoneyReceived == 1; }, 0.5f));
    Run(1.1f);
    EXPECT_FLOAT_EQ(LabMarker(), LAB_START);
    Run(0.15f);
    // From the knee towards the top height, a twentieth of the way.
    EXPECT_FLOAT_EQ(LabMarker(), 3.0f - 2.0f * (1.0f / 20.0f));
}

TEST_F(ScienceLab, CompletionReleasesTheDinosaurBoostsTheStationsAndSinksTheShooter) {
    // One bone short, with two carried: the first completes the lab and the second is there to
    // show that nothing more is taken.
    Load(true, 0, 19);
    GameObject* shooter = L()->dnaShooter->gameObject();
    // The height before completion, since the sinking is measured from it.
    const float y = shooter->transform()->position().y;
    Carry(2);
    StandInTheDonationVolume();
    ASSERT_TRUE(RunFor([&] { return L()->monumentFinished; }, 0.5f));
    EXPECT_EQ(Given(), SubmissionCheckPoint::completedString);
    EXPECT_EQ(SavedGiven(), 20);
    EXPECT_TRUE(Site(0)->dinoLiveCompleted);
    EXPECT_EQ(Station(0)->moneyEarnPerBone, 3);
    EXPECT_EQ(Ads(0)->goldText->text, "6");
    EXPECT_EQ(L()->multiplierRewardIMG->sprite, L()->scienceLabUnlockedSprite);
    EXPECT_FALSE(L()->scienceLabDinosaurGO->activeSelf());
    ASSERT_NE(L()->liveDinosaur, nullptr);
    // The live dinosaur hangs under the spawn point, which is where the test of a second load
    // counts the dinosaurs.
    EXPECT_EQ(L()->liveDinosaur->transform()->parent(), L()->dinoScienceLabSpawnPoint);
    EXPECT_EQ(L()->liveDinosaur->prevAnimString, "Roar");
    EXPECT_FALSE(codex->onFossil) << "the codex turned to the new dinosaur";
    EXPECT_TRUE(codex->IsActive());
    EXPECT_EQ(Events(AnalyticsManager::LOGEVENTTYPE::COMPLETED_MONUMENT), 1);

    // The shooter sinks 50 units over 1.2 s and is hidden.
    Run(1.1f);
    EXPECT_TRUE(shooter->activeSelf());
    Run(0.15f);
    EXPECT_FALSE(shooter->activeSelf());
    EXPECT_NEAR(shooter->transform()->position().y, y - 50.0f, 1e-3f);

    // The lab takes no more bones: the last one stays in the bag.
    Run(0.5f);
    EXPECT_EQ(pc->currentCollectibleCounter, 1);
    EXPECT_EQ(L()->monumentMoneyReceived, 20);
}

TEST_F(ScienceLab, ACompletedLabIsNotCompletedAgainByASecondLoad) {
    Load(true, 0, 20);
    Load(true, 0, 20);
    // A second boost would multiply the 3 again, and a second release would leave two dinosaurs
    // under the spawn point.
    EXPECT_EQ(Station(0)->moneyEarnPerBone, 3) << "boosted once";
    EXPECT_EQ(L()->dinoScienceLabSpawnPoint->gameObject()->GetComponentsInChildren<DinosaurAI>().size(), 1u);
}

TEST_F(ScienceLab, LeavingSavesTheCountAndClosesAWrongBoneBubble) {
    Load(true, 0, 3);
    // The order matters: the right bone goes in first and lies under the wrong one. The top bone
    // alone decides, so the lab takes neither and the count stays at 3.
    Carry(1, 0);
    Carry(1, 1);  // the top bone is another site's
    StandInTheDonationVolume();
    Run(0.7f);
    EXPECT_EQ(L()->monumentMoneyReceived, 3);
    EXPECT_TRUE(Shown(L()->speechBubblePop));
    EXPECT_EQ(BubbleText(L()), SubmissionCheckPoint::wrongBoneString);
    WalkAway();
    // The bubble closes with an animation and still counts as shown until that has run out, hence
    // its length and two frames to spare.
    Run(PopUpAnimation::SECONDS + 2 * DT);
    EXPECT_FALSE(Shown(L()->speechBubblePop));
    EXPECT_FALSE(L()->showingWrongItem);
    EXPECT_EQ(SavedGiven(), 3);
    EXPECT_EQ(pc->currentCollectibleCounter, 2);
}

TEST_F(ScienceLab, AHelperWalkingIntoTheDonationVolumeDismissesTheFirstTimePopUpAndDonatesLikeThePlayer) {
    Load(true, 0, 0);
    ASSERT_TRUE(Shown(L()->scienceLabFTUE));
    GameObject* helper = world.CreateObject("Helper");
    // The tag, the nav mesh agent, and a kinematic body with a capsule make up a bare helper,
    // enough for the donation volume to notice it.
    helper->tag = Const::AI_TAG;
    helper->AddComponent<AINavMesh>();
    helper->AddComponent<Rigidbody>()->SetKinematic(true);
    helper->AddComponent<CapsuleCollider>()->SetCenter(Vec3(0, 1, 0));
    helper->GetComponent<Rigidbody>()->SetPosition(L()->buildCollider->transform()->position());
    Run(3 * DT);
    // The flag is set on entry, while the pop up itself is gone only after its closing animation.
    EXPECT_TRUE(L()->hideFtue);
    Run(PopUpAnimation::SECONDS + 2 * DT);
    EXPECT_FALSE(Shown(L()->scienceLabFTUE));

    // A helper gives its bones through the same calls as the player.
    L()->GainMonumentFee(1, true);
    L()->BuildMonument();
    L()->dnaShooter->ShootDNA();
    EXPECT_EQ(Given(), "1 / 20");
    EXPECT_TRUE(L()->monumentFlash->activeSelf());
    EXPECT_EQ(L()->dnaShooter->spawnedDNA.size(), 1u);
}

// ---------------------------------------------------------------- the DNA shooter

TEST_F(ScienceLab, ThreeQuickShotsUseThreeStrandsAndThePoolReusesThem) {
    DNAShooter* shooter = L()->dnaShooter;
    ASSERT_EQ(shooter->endDNAPoint, L()->dinoScienceLabSpawnPoint);
    for (int i = 0; i < 3; ++i) {
        shooter->ShootDNA();
        Run(0.05f);
    }
    ASSERT_EQ(shooter->spawnedDNA.size(), 3u);
    // The first strand has been flying for 0.15 s by now and must still be under way, so no shot
    // could reuse an earlier strand.
    for (GameObject* s : shooter->spawnedDNA) EXPECT_TRUE(s->activeSelf());
    EXPECT_EQ(shooter->prevAnimString, "DNA_Shoot");
    // A strand flies at 15 units a second from the muzzle to the lab dinosaur.
    const float flight =
        glm::length(L()->dinoScienceLabSpawnPoint->position() - shooter->spawnDNAPoint->position()) / 15.0f;
    // The last shot was 0.05 s ago, so after a full flight time even the last strand has landed.
    Run(flight);
    for (GameObject* s : shooter->spawnedDNA) EXPECT_FALSE(s->activeSelf());
    // The pose is held 0.49 s after the last shot.
    EXPECT_EQ(shooter->prevAnimString, flight < 0.49f - 0.05f ? "DNA_Shoot" : "DNA_Idle");
    Run(0.5f);
    EXPECT_EQ(shooter->prevAnimString, "DNA_Idle");
    for (int i = 0; i < 3; ++i) {
        shooter->ShootDNA();
        Run(0.05f);
    }
    // All three strands were idle again, so the second round needed no new ones.
    EXPECT_EQ(shooter->spawnedDNA.size(), 3u) << "the pool is reused";
}

TEST_F(ScienceLab, AStrandStartsAtTheMuzzleAndEndsOnTheLabDinosaur) {
    DNAShooter* shooter = L()->dnaShooter;
    shooter->ShootDNA();
    GameObject* strand = shooter->spawnedDNA.at(0);
    const Vec3 from = shooter->spawnDNAPoint->position(), to = L()->dinoScienceLabSpawnPoint->position();
    // No time has run since the shot, so the strand must be exactly at its starting point.
    EXPECT_LT(glm::length(strand->transform()->position() - from), 1e-4f);
    // Half the flight time puts the strand clearly between its two ends.
    Run(0.5f * glm::length(to - from) / 15.0f);
    const float gone = glm::length(strand->transform()->position() - from);
    EXPECT_GT(gone, 0.1f);
    EXPECT_LT(gone, glm::length(to - from) - 0.1f);
    // The distance covered is laid off along the straight line from muzzle to dinosaur; a curved
    // path would miss that point.
    EXPECT_LT(glm::length(strand->transform()->position() - (from + glm::normalize(to - from) * gone)), 1e-3f)
        << "straight at the dinosaur";
}

// ---------------------------------------------------------------- the live dinosaur

struct LiveDinosaur : ScienceLab {
    DinosaurAI* dino = nullptr;
    // Completes site 0's lab from the save; the dinosaur starts with its roar.
    void Release() {
        // All 20 bones are in the save, so the load itself completes the lab and the dinosaur
        // exists as soon as it returns.
        Load(true, 0, 20);
        dino = L()->liveDinosaur;
        ASSERT_NE(dino, nullptr);
    }
    std::string State() const { return dino->dinoAnimator->currentState(); }
    Vec3 At() const { return dino->transform()->position(); }
};

TEST_F(LiveDinosaur, ALoadedCompletedLabReleasesItFromItsFirstRoarWhoseEndCarriesOn) {
    Release();
    Run(2 * DT);
    EXPECT_EQ(State(), "Roar");
    // With the two frames above this stops a little before the roar's end, and the next 0.2 s
    // carries on past it.
    Run(ROAR_SECONDS - 0.1f);
    EXPECT_EQ(State(), "Roar");
    Run(0.2f);
    // The roar's end event chose what follows: an idle or a walk.
    EXPECT_TRUE(dino->prevAnimString == "Idle" || dino->prevAnimString == "Walk") << dino->prevAnimString;
}

TEST_F(LiveDinosaur, TheWaypointsAreLevelledToTheFirstOnesHeightAndShuffledInItsOwnList) {
    // One waypoint is raised before the release, so that there is a difference in height to level
    // out.
    L()->dinosaurWayPoint[2]->SetPosition(L()->dinosaurWayPoint[2]->position() + Vec3(0, 2, 0));
    Release();
    for (Transform* t : L()->dinosaurWayPoint)
        EXPECT_FLOAT_EQ(t->position().y, L()->dinosaurWayPoint[0]->position().y);
    EXPECT_EQ(dino->wayPointPathRef.size(), 4u);
    // Any order passes, because the shuffle's result is not fixed; what counts is that the same
    // waypoints are all there.
    EXPECT_TRUE(std::is_permutation(dino->wayPointPathRef.begin(), dino->wayPointPathRef.end(),
                                    L()->dinosaurWayPoint.begin()));
}

struct WalkCase {
    const char* what;
    Vec3 offset;  // of the one waypoint from where the dinosaur stands
};

struct Walking : LiveDinosaur, ::testing::WithParamInterface<WalkCase> {};

TEST_P(Walking, WithOneWaypointItTurnsAndWalksThereThenChoosesAgain) {
    const WalkCase& c = GetParam();
    // Cut down before the release, when the dinosaur gets its waypoints, so that its choice of
    // target is certain.
    L()->dinosaurWayPoint.resize(1);
    L()->dinosaurWayPoint[0]->SetPosition(L()->dinoScienceLabSpawnPoint->position() + c.offset);
    Release();
    // Every choice after a roar walks, and every walk ends in an idle.
    dino->afterRoarChoices = {DinosaurAI::DinosaurAIState::WALK};
    // No time has run since the release, so the first roar is still to end and its choice already
    // uses these lists.
    dino->afterWalkChoices = {DinosaurAI::DinosaurAIState::IDLE};
    ASSERT_TRUE(RunFor([&] { return dino->prevAnimString == "Walk"; }, ROAR_SECONDS + 0.2f));
    EXPECT_EQ(dino->currentWayPoint, L()->dinosaurWayPoint[0]);
    // A turn of 0.2 s, then the walk at 5 units a second.
    const float walk = 0.2f + glm::length(c.offset) / 5.0f;
    Run(walk - 0.1f);
    // With no distance to cover there is no walk to catch in the middle, so only the longer case
    // is checked here.
    if (glm::length(c.offset) > 1.0f) {
        EXPECT_EQ(dino->prevAnimString, "Walk");
    }
    ASSERT_TRUE(RunFor([&] { return dino->prevAnimString == "Idle"; }, 0.3f));
    EXPECT_LT(glm::length(At() - L()->dinosaurWayPoint[0]->position()), 1e-3f);
    // The idle's length is picked between 5 and 20 s, so the wait below allows just over the
    // longest.
    EXPECT_GE(dino->selectedIdleDuration, 5.0f);
    EXPECT_LE(dino->selectedIdleDuration, 20.0f);
    // After the idle it walks or roars again, to the same spot.
    ASSERT_TRUE(RunFor([&] { return dino->prevAnimString != "Idle"; }, 20.1f));
}

INSTANTIATE_TEST_SUITE_P(Cases, Walking,
                         ::testing::Values(WalkCase{"the waypoint it stands on", Vec3(0.0f)},
                                           WalkCase{"a waypoint ten units away", Vec3(6, 0, 8)}),
                         test::NameFromWhat{});

}  // namespace
