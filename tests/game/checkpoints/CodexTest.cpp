/*
 * Completes site 0's bone dinosaur or science lab, or loads a save that already holds the result,
 * and checks what the codex makes of it: button, badge, page and cards. The completing helpers
 * load an amount one short of full, give the character the missing bones, place it on the spot and
 * step the world until the site's own flag is set. Tests that want no self-opening load a save
 * with the button already shown before they complete anything.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/Util.h"
#include "tests/game/checkpoints/CheckPointFixture.h"

using namespace bf;
using namespace bf::game;
using bf::test::DT;

namespace {

// Two dig sites and a codex of four cards. The fixture's bone dinosaurs are full at 120 gold on
// site 0 (a gold a bone) and its labs need 20 bones.
struct Codex : test::CheckPointScene {
    void SetUp() override {
        CheckPointScene::SetUp();
        Sites(2);
        world.Step(DT);
    }

    // Moves the body directly instead of walking it, then steps once so the world has run with the
    // new position before the caller starts to poll.
    void StandAt(const Vec3& at) {
        character->GetComponent<Rigidbody>()->SetPosition(at);
        world.Step(DT);
    }
    // Sells bones at site 0's station until its bone dinosaur is complete.
    void CompleteTheBoneDinosaur() {
        // 119 of 120 is one short, so the first of the two carried bones already completes the
        // dinosaur: 119 + 1 = 120.
        Station(0)->LoadCollectibleAmt(119);
        Carry(2);
        StandAt(Station(0)->transform()->position());
        // A failed assertion here returns from this helper alone; the calling test carries on with
        // its own checks.
        ASSERT_TRUE(RunFor([&] { return Site(0)->dinoBoneCompleted; }, 1.0f));
    }
    // Gives site 0's lab its last bone.
    void CompleteTheLab() {
        // 19 of the 20 bones are loaded as given, so the single carried bone is the one that
        // finishes the lab.
        levels->OnLoad(LabSave(19));
        Carry(1);
        StandAt(Lab(0)->buildCollider->transform()->position());
        ASSERT_TRUE(RunFor([&] { return Lab(0)->monumentFinished; }, 1.0f));
    }
    // Builds a changed copy of the current level data with site 0's lab unlocked and the given
    // number of bones in it. The current save stays as it is; the caller passes the copy to
    // OnLoad.
    LevelSaveData LabSave(int given) const {
        LevelSaveData s = save->currentSaveFile->levelData;
        s.monumentsUnlocked[0] = true;
        s.checkPointSubmittedAmtDataList[0].monumentCheckPoint = given;
        return s;
    }

    CodexUI* Card(int k) const { return codex->codexUIList[static_cast<size_t>(k)]; }
    std::string Name(int k) const { return Card(k)->dinoName->text; }
    bool Open() const { return codex->IsOpen(); }
    bool Badge() const { return codex->alertBadge->activeSelf(); }
    bool Shown(const Image* image) const { return image->gameObject()->activeSelf(); }
};

TEST_F(Codex, TheFirstBoneDinosaurRevealsTheButtonLightsTheBadgeAndOpensWithItsCardFlashing) {
    // The button has to be hidden at the start, or the check after the completion would prove
    // nothing.
    ASSERT_FALSE(codex->IsActive());
    CompleteTheBoneDinosaur();
    EXPECT_TRUE(codex->IsActive()) << "the button is revealed";
    EXPECT_TRUE(Badge());
    EXPECT_TRUE(save->currentSaveFile->playerData.shownCodex);
    EXPECT_TRUE(Saved().playerData.shownCodex);
    EXPECT_FALSE(Open());

    ASSERT_TRUE(RunFor([&] { return Open(); }, 1.1f));
    EXPECT_TRUE(codex->onFossil);
    EXPECT_FALSE(Badge()) << "the mark is seen";
    // Card 0 starts as a question mark, then flashes to its picture.
    EXPECT_EQ(Name(0), "?");
    EXPECT_TRUE(Shown(Card(0)->unknownIMG));
    // Two frames beyond the constant keep the rounding of time to whole steps from ending the run
    // just before the flash.
    Run(CodexUI::FLASH_AFTER + 2 * DT);
    EXPECT_EQ(Name(0), "Test Rex 0");
    EXPECT_TRUE(Shown(Card(0)->dinoIMG));
    EXPECT_FALSE(Shown(Card(0)->unknownIMG));
    EXPECT_EQ(Card(0)->dinoIMG->sprite, levels->levelDatas[0].earnMoneyDinoData.dinoBoneSprite);
    EXPECT_TRUE(Shown(Card(0)->dinoFlashIMG));
    EXPECT_NEAR(Card(0)->dinoFlashIMG->color.a, 1.0f, 0.01f);
    // The flash was at full alpha a moment ago; after its delay and its fade, both the picture's
    // and the name's overlay must be down to zero.
    Run(CodexUI::FLASH_FADE_DELAY + CodexUI::FLASH_FADE_SECONDS + 2 * DT);
    EXPECT_NEAR(Card(0)->dinoFlashIMG->color.a, 0.0f, 0.01f);
    EXPECT_NEAR(Card(0)->nameFlashIMG->color.a, 0.0f, 0.01f);
    // The other cards: site 1 not complete, sites 2 and 3 not there yet.
    for (int k = 1; k < 4; ++k) EXPECT_EQ(Name(k), "?") << k;
}

TEST_F(Codex, ADinosaurMarkOnTheFossilPageTurnsToTheDinosaurPageAndClearsTheBadgeAtOnce) {
    CompleteTheLab();
    // No time is run after the lab's flag is seen, so the page turn and the cleared mark cannot
    // depend on the panel being opened.
    EXPECT_FALSE(codex->onFossil);
    EXPECT_FALSE(Badge());
    EXPECT_FALSE(codex->currentHasNew);
    EXPECT_EQ(codex->panelBG->sprite, codex->dinoPageSprite);
    // No card flashes for a dinosaur mark; the lab's card shows its live dinosaur.
    EXPECT_EQ(Name(0), "Test Rex 0");
    // One card serves both pages: here it takes the lab's sprite, while on the fossil page the
    // same card takes dinoBoneSprite.
    EXPECT_EQ(Card(0)->dinoIMG->sprite, levels->levelDatas[0].levelScienceLabData.dinoSprite);
    EXPECT_FALSE(Shown(Card(0)->dinoFlashIMG));
    EXPECT_EQ(Name(1), "?");
}

TEST_F(Codex, ABoneDinosaurCompletedWhileTheShutCodexShowsTheDinosaurPageTurnsItsCardWithoutAFlash) {
    // The button shown already, so nothing opens the codex by itself.
    SaveData saved = *save->currentSaveFile;
    saved.playerData.shownCodex = true;
    ui->OnLoad(saved);
    CompleteTheLab();
    ASSERT_FALSE(codex->onFossil);
    // Capturing starts after the lab is done, so the count below covers just the messages logged
    // from the bone dinosaur's completion on.
    LogCapture log;
    CompleteTheBoneDinosaur();
    EXPECT_TRUE(codex->onFossil) << "the fossil mark turns the page";
    EXPECT_EQ(Name(0), "Test Rex 0");
    EXPECT_TRUE(Shown(Card(0)->dinoIMG));
    EXPECT_FALSE(Shown(Card(0)->unknownIMG));
    EXPECT_EQ(Card(0)->dinoIMG->sprite, levels->levelDatas[0].earnMoneyDinoData.dinoBoneSprite);
    EXPECT_FALSE(Open());
    EXPECT_EQ(log.Count("routine not started"), 0) << "a shut card starts no flash";
}

TEST_F(Codex, BothPageButtonsTurnThePage) {
    SaveData saved = *save->currentSaveFile;
    saved.playerData.shownCodex = true;
    ui->OnLoad(saved);
    ASSERT_TRUE(codex->IsActive());
    codex->codexButton->Click();
    EXPECT_TRUE(Open());
    ASSERT_TRUE(codex->onFossil);
    // Each page button is a toggle, not a jump to a fixed page. Pressed twice in a row, either one
    // leads from the fossil page to the dinosaur page and back.
    codex->fossilPageButton->Click();
    EXPECT_FALSE(codex->onFossil) << "the fossil page's own button turns to the dinosaur page";
    EXPECT_EQ(codex->panelBG->sprite, codex->dinoPageSprite);
    codex->fossilPageButton->Click();
    EXPECT_TRUE(codex->onFossil);
    EXPECT_EQ(codex->panelBG->sprite, codex->fossilPageSprite);
    codex->dinoPageButton->Click();
    EXPECT_FALSE(codex->onFossil);
    codex->dinoPageButton->Click();
    EXPECT_TRUE(codex->onFossil);

    // Its close button appears once the panel has opened, and closes it.
    EXPECT_FALSE(codex->closeButton->gameObject()->activeSelf());
    Run(Util::PANEL_ANIMATION_SECONDS + 2 * DT);
    ASSERT_TRUE(codex->closeButton->gameObject()->activeSelf());
    codex->closeButton->Click();
    // The click disables the button at once, while the panel needs time to close; the second that
    // follows covers it.
    EXPECT_FALSE(codex->closeButton->interactable);
    Run(1.0f);
    EXPECT_FALSE(Open());
    EXPECT_FALSE(codex->blackBG->gameObject()->activeSelf());
}

TEST_F(Codex, ALoadedCompletedLabRevealsTheButtonAndOpensTheCodexByItselfASecondLater) {
    // 20 bones are the lab's full need, so it loads as finished with nothing handed over. It is
    // loaded before the UI, so the lab is already complete when the UI load runs.
    levels->OnLoad(LabSave(20));
    ui->OnLoad(*save->currentSaveFile);
    EXPECT_TRUE(codex->IsActive());
    EXPECT_FALSE(codex->onFossil);
    // The two runs bracket the delay: still shut after 0.9 seconds, open by 0.9 + 0.15 = 1.05.
    Run(0.9f);
    EXPECT_FALSE(Open());
    Run(0.15f);
    EXPECT_TRUE(Open());
    EXPECT_EQ(Name(0), "Test Rex 0");
}

TEST_F(Codex, ASavedCodexShowsItsButtonWithoutOpening) {
    SaveData saved = *save->currentSaveFile;
    saved.playerData.shownCodex = true;
    ui->OnLoad(saved);
    EXPECT_TRUE(codex->IsActive());
    EXPECT_FALSE(Badge());
    // 1.5 seconds is well past the delay of about one second after which a newly revealed codex
    // opens, so staying shut is no matter of timing.
    Run(1.5f);
    EXPECT_FALSE(Open());
}

}  // namespace
