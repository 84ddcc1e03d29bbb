/*
 * Follows the first-time tutorial from a new game to the bought helper hub, then checks where it
 * resumes after a restart. The scene tests move the digger through the shipped scene and compare
 * the path line, the step flags and the saved milestones. Their helpers build on each other:
 * DigFirstBlock, then a full bag, then SellAll, because the selling step opens only with a full
 * load. The restart tests play the game headless twice, change the saved tutorial flags in between
 * and read the resumed step from the log.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/Collider.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/Image.h"
#include "game/checkpoints/SubmissionCheckPoint.h"
#include "game/dig/DirtArea.h"
#include "game/dig/Level.h"
#include "game/dig/LevelManager.h"
#include "game/helpers/HelperCanvas.h"
#include "game/player/Player.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/UIManager.h"
#include "support/CaseNames.h"
#include "support/GameScene.h"
#include "support/HeadlessPlay.h"

namespace bf::test {
namespace {

// The first-time tutorial in the game scene of a new game.
class Tutorial : public GameScene {
  protected:
    game::TutorialManager* tutorial = nullptr;
    game::Player* player = nullptr;

    void SetUp() override {
        GameScene::SetUp();
        tutorial = game::TutorialManager::instance();
        player = game::Player::instance();
        ASSERT_NE(tutorial, nullptr);
    }
    bool PathShown() const {
        // Both have to hold: the controller's flag alone does not count if the line's object is
        // hidden.
        return pc->showingPath && pc->playerLineRenderer->gameObject()->activeInHierarchy();
    }
    game::Level* Site() const { return game::LevelManager::instance()->GetCurrentLevel(); }
    // Gives the current site's helper hub, or null if it has none. The tests use the result
    // unchecked, so they need a site with a hub.
    game::SubmissionCheckPoint* Hub() const {
        for (auto* cp : Site()->submissionCheckPoints)
            if (cp->helperHub) return cp;
        return nullptr;
    }
    // Into the pit from the start, then across it until a block is hit (a push away from the
    // camera reads as a climb, which never stands on dirt).
    void DigFirstBlock() {
        const Vec3 pit = game::LevelManager::instance()->GetCurrentDirtArea()->transform()->position();
        // Worked out once from where the digger stands, on the ground's x and z axes. He must not
        // stand exactly on the pit's position, since a vector of no length cannot be normalised.
        const Vec2 towards = glm::normalize(Vec2(pit.x - At().x, pit.z - At().z));
        // Ends within 3 units of the pit or as soon as a block is hit on the way, whichever comes
        // first.
        ASSERT_TRUE(Steer(
            towards, [&] { return pc->hitDirt || Flat(At(), pit) < 3.0f; }, 10))
            << "the digger reaches the pit";
        // One way first, then the other only if nothing was hit. The second limit is twice the
        // first because that walk starts by covering the same ground back.
        ASSERT_TRUE(Steer(
                        {1, 0}, [&] { return pc->hitDirt; }, 3) ||
                    Steer(
                        {-1, 0}, [&] { return pc->hitDirt; }, 6))
            << "a block is hit";
        // One more frame, so that whatever reacts to the hit has run before the caller looks.
        world.Step(DT);
    }
    // Distance on the ground only; a pit lying lower than the digger does not add to it.
    static float Flat(const Vec3& a, const Vec3& b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }
    // Walks the digger into the station's selling volume and waits until the bag is empty.
    void SellAll() {
        // Out of the pit as a climb up the ladder leaves it: off the dirt, on the surface.
        MoveTo(Site()->aiMoneyPos->position());
        pc->onDirt = false;
        // On failure the message gives the number of bones still in the bag.
        ASSERT_TRUE(RunUntil([&] { return Bag() == 0; }, 10)) << Bag();
        world.Step(DT);
    }
};

TEST_F(Tutorial, ANewGameShowsThePathToThePitUntilTheFirstBlockIsHit) {
    EXPECT_FALSE(tutorial->tutorialCompleted);
    EXPECT_TRUE(PathShown());
    EXPECT_TRUE(pc->showingTutorialPath());
    DigFirstBlock();
    EXPECT_FALSE(PathShown()) << "hitting dirt hides it";
    EXPECT_FALSE(tutorial->step4);
}

TEST_F(Tutorial, AFullFirstLoadOpensTheSellingMilestone) {
    DigFirstBlock();
    EXPECT_FALSE(tutorial->step4 || tutorial->step6);
    // Tops the bag up exactly, since the dig may already have put bones into it: with room for 30
    // and 2 inside, it adds 28.
    PickUpBones(player->maxCarryCapacity - Bag());
    world.Step(DT);
    EXPECT_TRUE(tutorial->step4);
    EXPECT_TRUE(tutorial->step6);
}

// The gold is the whole balance after the sale, not what the sale earns.
struct FirstSaleCase {
    const char* what;
    int goldAfterSale;
    bool helperPath;
};

struct TutorialFirstSale : Tutorial, ::testing::WithParamInterface<FirstSaleCase> {};

// The first full load sold: the milestone is saved and the way leads back to the pit, or, with
// 125 gold, to the helper hub; either path goes at the next block hit.
TEST_P(TutorialFirstSale, SavesTheMilestoneAndPointsOn) {
    const FirstSaleCase& c = GetParam();
    DigFirstBlock();
    PickUpBones(player->maxCarryCapacity - Bag());
    world.Step(DT);
    // Price of one bone at the first station that pays money and is not the ads station. Zero
    // means there is none, and the check below stops the test there.
    const int price = [&] {
        for (auto* cp : Site()->submissionCheckPoints)
            if (cp->earnMoney && !cp->adsStation) return cp->moneyEarnPerBone;
        return 0;
    }();
    ASSERT_GT(price, 0);
    // Sets the purse so that the sale itself brings it to the wanted balance. With no gold, 30
    // bones and a price of 1, a target of 124 would add 94 now and earn the other 30.
    player->AddGold(c.goldAfterSale - player->Gold() - Bag() * price);
    SellAll();
    // Fatal, because a single gold decides which way the path leads.
    ASSERT_EQ(player->Gold(), c.goldAfterSale);
    EXPECT_TRUE(game::SaveManager::instance()->currentSaveFile->tutorialSaveData.earnMoneyTute);
    EXPECT_TRUE(PathShown());
    // The path to the hub ends at its fill image where it has one, otherwise at the hub itself.
    auto* display = Hub()->fillUnlockIMG ? Hub()->fillUnlockIMG->transform() : Hub()->transform();
    const Vec3 end = pc->playerLineRenderer->positions().back();
    // A line ending within half a unit of that spot on the ground counts as leading to the hub.
    // Comparing with the expected flag tests both ways: at 124 gold it must not end there.
    EXPECT_EQ(glm::length(Vec2(end.x, end.z) - Vec2(display->position().x, display->position().z)) < 0.5f,
              c.helperPath);
    // One of the two is open and never both: step6 while the way leads back to the pit, step8 once
    // it leads to the hub.
    EXPECT_EQ(tutorial->step6, !c.helperPath);
    EXPECT_EQ(tutorial->step8, c.helperPath);
    DigFirstBlock();
    EXPECT_FALSE(PathShown()) << "the way goes at the next block hit";
    EXPECT_FALSE(tutorial->step4);
}

INSTANTIATE_TEST_SUITE_P(Cases, TutorialFirstSale,
                         ::testing::Values(FirstSaleCase{"124 gold leads back to the pit", 124, false},
                                           FirstSaleCase{"125 gold leads to the helper hub", 125, true}),
                         NameFromWhat{});

TEST_F(Tutorial, BuyingTheHelperHubOpensTheHelperShopAndSavesTheMilestone) {
    // Counted from here, so that only the request caused by the purchase is measured.
    const int opened = game::UIManager::instance()->helperCanvas->openRequests;
    player->AddGold(1000);
    // Standing in the hub's unlock volume is enough to pay; the 1000 gold covers the price, and
    // the wait ends when the hub reports itself unlocked.
    MoveTo(Hub()->unlockCollider->transform()->position());
    ASSERT_TRUE(RunUntil([&] { return Hub()->unlocked; }, 20));
    EXPECT_EQ(game::UIManager::instance()->helperCanvas->openRequests, opened + 1);
    const auto& saved = game::SaveManager::instance()->currentSaveFile->tutorialSaveData;
    // Nothing was sold in this test, yet the selling milestone is saved as well: buying the hub
    // closes the one before it.
    EXPECT_TRUE(saved.earnMoneyTute && saved.unlockShopTute);
    EXPECT_FALSE(saved.unlockScienceLab || saved.tutorialCompleted);
    EXPECT_FALSE(PathShown());
}

// ---------------------------------------------------------------- a restart resumes the tutorial

struct RestoreCase {
    const char* what;
    // The rows fill this by position: completed first, then sold, helper hub bought, science lab
    // bought and donated.
    game::TutorialSaveData saved;
    const char* resumes;  // the log line the restart writes
};

struct TutorialRestore : HeadlessPlay, ::testing::WithParamInterface<RestoreCase> {};

TEST_P(TutorialRestore, TheFirstOpenMilestoneWins) {
    const RestoreCase& c = GetParam();
    // The first run is there to make the game write a complete save. Only its tutorial flags are
    // then replaced, so the second run loads an otherwise genuine file.
    ASSERT_EQ(Play(5, "5 quit\n"), 0);
    game::SaveData save = Saved();
    save.tutorialSaveData = c.saved;
    Write("PlayerSave", save.ToJson());
    ASSERT_EQ(Play(6, "6 quit\n"), 0);
    EXPECT_NE(Log().find(std::string("tutorial: ") + c.resumes), std::string::npos) << Log();
}

// From the third row on, each row closes one more milestone and expects the next open one. With
// sold set and the hub not, the game resumes by saving for the hub. The second row shows that
// completion is looked at before the others.
INSTANTIATE_TEST_SUITE_P(
    Rows, TutorialRestore,
    ::testing::Values(
        RestoreCase{"completed", {true, true, true, true, true, true}, "completed"},
        RestoreCase{
            "completed wins over open milestones", {true, false, false, false, false, false}, "completed"},
        RestoreCase{"nothing sold yet digs again", {false, false, false, false, false, false}, "digging"},
        RestoreCase{"sold", {false, true, false, false, false, false}, "saving for the helper hub"},
        RestoreCase{
            "helper hub bought", {false, true, true, false, false, false}, "saving for the science lab"},
        RestoreCase{
            "science lab bought", {false, true, true, true, false, false}, "donating to the science lab"},
        RestoreCase{"donated", {false, true, true, true, true, false}, "saving for the next site"}),
    NameFromWhat{});

}  // namespace
}  // namespace bf::test
