/*
 * Sets where the character is, how full the bag is and how far the tutorial has come, then
 * compares the points of the guidance line with places taken from the scene. Expected points come
 * from the live transforms, so the layout can move without breaking the tests. Two kinds of path
 * share the one line renderer: the everyday way to the station, drawn by ShowPath, and the
 * tutorial paths, which hold the line until it is hidden. Most position flags are set by hand, and
 * the path is asked for straight afterwards.
 */
#include <gtest/gtest.h>

#include "support/CaseNames.h"
#include "tests/game/checkpoints/CheckPointFixture.h"

using namespace bf;
using namespace bf::game;
using bf::test::DT;

namespace {

// Lifts a point one unit above the place it marks; used for the character, the targets and the
// lower ends of ladder and lift.
const Vec3 UP{0, 1, 0};
// For the upper ends of ladder and lift: one unit up and also one unit towards negative z.
const Vec3 UP_BACK{0, 1, -1};

struct Guidance : test::CheckPointScene {
    void SetUp() override {
        CheckPointScene::SetUp();
        Sites(2);
        world.Step(DT);
    }
    // Sets the count alone and creates no bones, which is enough for ShowPath because it goes by
    // the count. Tests that hand bones over use Carry instead.
    void FillBag() { player->collectibleAmt = player->maxCarryCapacity; }
    std::vector<Vec3> Points() const { return pc->playerLineRenderer->positions(); }
    bool LineShown() const { return pc->playerLineRenderer->gameObject()->activeSelf(); }
    Vec3 At(const Transform* t) const { return t->position(); }
    Vec3 Me() const { return character->transform()->position(); }
    DirtArea* Pit() const { return Site(0)->dirtArea; }
};

// The size check comes first and returns on a mismatch, so the loop cannot index past the end of
// the wanted points.
void ExpectPoints(const std::vector<Vec3>& got, const std::vector<Vec3>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, 1e-4f) << i;
        EXPECT_NEAR(got[i].y, want[i].y, 1e-4f) << i;
        EXPECT_NEAR(got[i].z, want[i].z, 1e-4f) << i;
    }
}

// ---------------------------------------------------------------- the everyday path

enum class Where { DIRT, LADDER, LADDER_ON_DIRT, LIFT, SURFACE };

struct RouteCase {
    const char* what;
    bool liftOn;
    Where where;
    // The places between the character and the station, by name.
    std::vector<const char*> via;
};

struct Routes : Guidance, ::testing::WithParamInterface<RouteCase> {};

TEST_P(Routes, LeadOutOfThePitToTheStationEachPointRaised) {
    const RouteCase& c = GetParam();
    Pit()->isLiftOn = c.liftOn;
    // LADDER_ON_DIRT sets both flags, as when the character is at the foot of the ladder. The
    // expected route then skips the ladder's bottom, so the ladder flag must win over the dirt
    // flag.
    pc->onDirt = c.where == Where::DIRT || c.where == Where::LADDER_ON_DIRT;
    pc->onLadder = c.where == Where::LADDER || c.where == Where::LADDER_ON_DIRT;
    pc->onLift = c.where == Where::LIFT;
    FillBag();
    pc->ShowPath();
    EXPECT_TRUE(pc->showingPath);
    EXPECT_TRUE(LineShown());
    // Builds the expected line from the names in order. For the pit floor with the lift on, that
    // is the character, lift bottom, lift top and station: four points.
    std::vector<Vec3> want{Me() + UP};
    for (const char* name : c.via) {
        const std::string n = name;
        if (n == "ladder bottom") want.push_back(At(Pit()->ladder->downTrigger->transform()) + UP);
        if (n == "ladder top") want.push_back(At(Pit()->ladder->upTrigger->transform()) + UP_BACK);
        if (n == "lift bottom") want.push_back(At(Pit()->lift->bottomLiftTrigger->transform()) + UP);
        if (n == "lift top") want.push_back(At(Pit()->lift->topOfLift) + UP_BACK);
    }
    want.push_back(At(Station()->transform()) + UP);
    ExpectPoints(Points(), want);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Routes,
    ::testing::Values(
        RouteCase{"no lift on the pit floor", false, Where::DIRT, {"ladder bottom", "ladder top"}},
        RouteCase{"no lift on the ladder", false, Where::LADDER, {"ladder top"}},
        RouteCase{"no lift on the ladder at the floor", false, Where::LADDER_ON_DIRT, {"ladder top"}},
        RouteCase{"no lift on the surface", false, Where::SURFACE, {}},
        RouteCase{"lift on the pit floor", true, Where::DIRT, {"lift bottom", "lift top"}},
        RouteCase{"lift riding it", true, Where::LIFT, {"lift top"}},
        RouteCase{"lift on the surface", true, Where::SURFACE, {}}),
    test::NameFromWhat{});

TEST_F(Guidance, AHalfFullBagHidesTheLine) {
    FillBag();
    pc->ShowPath();
    ASSERT_TRUE(LineShown());
    // ShowPath both draws and hides: called again with a bag that is no longer full, it has to
    // switch the line off and drop its points too.
    player->collectibleAmt = player->maxCarryCapacity / 2;
    pc->ShowPath();
    EXPECT_FALSE(pc->showingPath);
    EXPECT_FALSE(LineShown());
    EXPECT_EQ(pc->playerLineRenderer->positionCount(), 0);
}

TEST_F(Guidance, TheFirstPointFollowsTheCharacterTheOthersStay) {
    FillBag();
    // On the pit floor the route has points between character and station, so there are several
    // that must stay put.
    pc->onDirt = true;
    pc->ShowPath();
    const std::vector<Vec3> drawn = Points();
    character->GetComponent<Rigidbody>()->SetPosition(Me() + Vec3(3, 0, 1));
    Run(0.1f);
    const std::vector<Vec3> now = Points();
    // Me() is read again after the run, so the first point is compared with where the body really
    // is by then, not with the position that was set.
    ExpectPoints({now[0]}, {Me() + UP});
    ExpectPoints(std::vector<Vec3>(now.begin() + 1, now.end()),
                 std::vector<Vec3>(drawn.begin() + 1, drawn.end()));
}

TEST_F(Guidance, AFullBagPickUpShowsTheWayOutAndAHandOffHidesIt) {
    // The capacity is lowered before the bones are given, so two of them fill the bag exactly.
    // Filling it shows nothing yet; the refused third bone brings up the line.
    player->maxCarryCapacity = 2;
    Carry(2);
    EXPECT_FALSE(pc->showingPath);
    Carry(1);  // refused: the bag is full
    EXPECT_TRUE(pc->showingPath);
    // Calls the station's trigger directly instead of walking there. The hand-off makes room in
    // the bag, which ends the reason for the line.
    Station()->OnTriggerEnter(*body);
    Run(0.1f);
    EXPECT_FALSE(pc->showingPath);
    EXPECT_FALSE(LineShown());
}

// ---------------------------------------------------------------- the first-time player's paths

TEST_F(Guidance, ATutorialPathIsNotReplacedByTheEverydayOne) {
    pc->ShowToHelperZone();
    const std::vector<Vec3> tutorialPath = Points();
    ExpectPoints(tutorialPath, {Me() + UP, At(HelperHub()->fillUnlockIMG->transform()) + UP});
    FillBag();
    pc->onDirt = true;
    pc->ShowPath();
    ExpectPoints(Points(), tutorialPath);
    EXPECT_TRUE(pc->showingTutorialPath());
    // Hiding gives up the tutorial path's hold on the line. The next ShowPath then draws
    // character, two points out of the pit and the station, the four counted below.
    pc->HidePath();
    pc->ShowPath();
    EXPECT_EQ(Points().size(), 4u) << "once it is hidden the everyday path comes back";
}

struct TwoPointCase {
    const char* what;
    int kind;  // the checkpoint whose price display is the target
};

struct TwoPointPaths : Guidance, ::testing::WithParamInterface<TwoPointCase> {};

TEST_P(TwoPointPaths, RunFromTheCharacterToAPriceDisplay) {
    const TwoPointCase& c = GetParam();
    // The index only picks the checkpoint; its own flags choose the call. An index that led to
    // another kind of pad would draw nothing and fail on the number of points.
    SubmissionCheckPoint* cp = Site(0)->submissionCheckPoints[static_cast<size_t>(c.kind)];
    if (cp->helperHub) pc->ShowToHelperZone();
    if (cp->monument) pc->ShowToSciencelabUnlock();
    if (cp->unlockLevel) pc->ShowNewLevelUnlock();
    ExpectPoints(Points(), {Me() + UP, At(cp->fillUnlockIMG->transform()) + UP});
    EXPECT_TRUE(LineShown());
}

INSTANTIATE_TEST_SUITE_P(Cases, TwoPointPaths,
                         ::testing::Values(TwoPointCase{"helper hub", 2}, TwoPointCase{"science lab", 4},
                                           TwoPointCase{"level unlocker", 5}),
                         test::NameFromWhat{});

TEST_F(Guidance, ThePathToTheLevelUnlockerIsDrawnOnlyOnTheFirstSite) {
    // Sites count from zero, so 1 is the second site.
    levels->currentLevel = 1;
    pc->ShowNewLevelUnlock();
    EXPECT_FALSE(pc->showingPath);
    EXPECT_EQ(pc->playerLineRenderer->positionCount(), 0);
    EXPECT_FALSE(LineShown());
}

TEST_F(Guidance, ThePathToThePitRunsStraightToIt) {
    pc->ShowToDirtAreaPath(true);
    ExpectPoints(Points(), {Me() + UP, At(Pit()->transform()) + UP});
    EXPECT_TRUE(pc->showingTutorialPath());
}

TEST_F(Guidance, TheDonationPathNeedsAFullBagAndEndsAtTheDonationVolume) {
    pc->onDirt = true;
    pc->ShowToScienceDonate();
    // Standing in the pit is not enough: with the empty bag the call must leave the line alone,
    // and the same call draws it once the bag is full.
    EXPECT_FALSE(pc->showingPath);
    FillBag();
    pc->ShowToScienceDonate();
    ExpectPoints(Points(), {Me() + UP, At(Pit()->ladder->downTrigger->transform()) + UP,
                            At(Pit()->ladder->upTrigger->transform()) + UP_BACK,
                            At(Lab()->buildCollider->transform()) + UP});
    EXPECT_TRUE(pc->showingTutorialPath());
}

TEST_F(Guidance, AResumedDonationLeadsToTheBuiltLabByTheLadderEvenWithTheLiftOn) {
    tutorial->tutorialCompleted = false;
    // An unfinished tutorial at step9 makes ShowPath lead to the lab instead of the station. The
    // lift is switched on to show that this route still takes the ladder, where the everyday one
    // would take the lift.
    tutorial->step9 = true;
    Pit()->isLiftOn = true;
    pc->onDirt = true;
    FillBag();
    pc->ShowPath();
    ExpectPoints(Points(), {Me() + UP, At(Pit()->ladder->downTrigger->transform()) + UP,
                            At(Pit()->ladder->upTrigger->transform()) + UP_BACK,
                            At(Lab()->monumentBuiltCanvas->transform()) + UP});
    // Although it belongs to the tutorial, this path does not claim the line, so the next ShowPath
    // can act again.
    EXPECT_FALSE(pc->showingTutorialPath());

    // Once the lab is finished the milestone is saved and the donation guidance takes over.
    Lab()->monumentFinished = true;
    // ShowPath also moves the tutorial on: finding the lab finished, it closes step9, opens step10
    // and step11 and sets the milestone in the save.
    pc->ShowPath();
    EXPECT_FALSE(tutorial->step9);
    EXPECT_TRUE(tutorial->step10 && tutorial->step11);
    EXPECT_TRUE(save->currentSaveFile->tutorialSaveData.donateScienceLab);
}

}  // namespace
