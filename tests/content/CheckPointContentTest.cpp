/*
 * Checks the built content against what the game logic expects of it, in two groups. The first
 * builds each site's bone dinosaur alone, moves its fill marker and compares each block's solid
 * and ghost halves with that height. The second loads the real game scene, lets it run past its
 * loading time and inspects the first site's checkpoints, their texts and their prices. Both step
 * a World at a fixed 1/60 s, so components react to changes just as they do in play.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/BoneDinosaur.h"
#include "content/CheckPoints.h"
#include "content/Scenes.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/services/FakeHaptics.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/checkpoints/DinosaurController.h"
#include "game/checkpoints/SubmissionCheckPoint.h"
#include "game/core/SaveManager.h"
#include "game/dig/Level.h"
#include "game/dig/LevelManager.h"
#include "game/ui/PopUpAnimation.h"
#include "support/CaseNames.h"
#include "support/TestDataDir.h"

using namespace bf;
using namespace bf::game;

namespace {

constexpr float DT = 1.0f / 60;

// ---------------------------------------------------------------- the bone dinosaurs

struct CutCase {
    // Gives the test case its readable name through NameFromWhat; the site number alone selects
    // the model.
    const char* what;
    int site;
};

struct BoneDinosaurCut : ::testing::TestWithParam<CutCase> {
    World world;
};

TEST_P(BoneDinosaurCut, ShowsEveryBlockSolidBelowTheMarkerAndGhostedAbove) {
    const CutCase& c = GetParam();
    const content::BoneDinosaurFill fill = content::BoneDinosaurFillHeights(c.site);
    EXPECT_LT(fill.start, fill.knee);
    EXPECT_LT(fill.knee, fill.top);
    GameObject* model = world.Instantiate(*content::BoneDinosaurTemplate(c.site));
    auto* dino = model->GetComponent<DinosaurController>();
    auto* cut = model->GetComponent<content::CrossSectionCut>();
    ASSERT_NE(dino, nullptr);
    ASSERT_NE(cut, nullptr);
    // The controller moves this quad and the cut reads its marker. They have to be the same
    // object, or the fill would rise without the blocks changing.
    ASSERT_EQ(dino->quad, cut->marker);
    // The checks below loop over the pieces, so a model with few or none would pass them without
    // testing much.
    ASSERT_GT(cut->pieces.size(), 20u);
    EXPECT_LE(cut->top, fill.top) << "the top of the fill is over its head";

    // The heights cover nothing filled, the knee, halfway from the knee to the top, and completely
    // filled.
    for (float y : {fill.start, fill.knee, (fill.knee + fill.top) * 0.5f, fill.top}) {
        dino->quad->SetLocalPosition(Vec3(0, y, 0));
        // The cut is worked out during a world step, so the new marker height has no effect on the
        // pieces until this has run.
        world.Step(DT);
        SCOPED_TRACE(y);
        int solid = 0, ghost = 0;
        for (const content::CrossSectionCut::Piece& p : cut->pieces) {
            // For a block centred at 1.0 and 0.5 high, lo is 0.75 and hi is 1.25. With the marker
            // at 1.0 both halves show: the solid from 0.75 to 1.0 and the ghost from 1.0 to 1.25.
            const float lo = p.center.y - p.size.y * 0.5f, hi = p.center.y + p.size.y * 0.5f;
            const bool below = p.solid->gameObject()->activeSelf(),
                       above = p.ghost->gameObject()->activeSelf();
            // A half thinner than 1e-4 counts as absent, so a marker resting on a block's face
            // does not leave a sliver of the other half.
            EXPECT_EQ(below, y > lo + 1e-4f);
            EXPECT_EQ(above, y < hi - 1e-4f);
            float shown = 0;
            if (below) {
                // The position is the centre of the part and the scale its full height, so half
                // the scale leads to its top. That top lies at the marker, or at the block's own
                // top once the marker has passed it.
                EXPECT_NEAR(p.solid->localPosition().y + p.solid->localScale().y * 0.5f, std::min(y, hi),
                            1e-4f);
                shown += p.solid->localScale().y;
                ++solid;
            }
            if (above) {
                EXPECT_NEAR(p.ghost->localPosition().y - p.ghost->localScale().y * 0.5f, std::max(y, lo),
                            1e-4f);
                shown += p.ghost->localScale().y;
                ++ghost;
            }
            // Hidden halves add nothing to the sum, so a gap or an overlap between the two parts
            // shows up as a wrong total.
            EXPECT_NEAR(shown, p.size.y, 1e-4f) << "the two parts make the whole block";
        }
        // The plane shows strictly between the model's bottom and top; at either end there is
        // nothing to cut.
        EXPECT_EQ(cut->cutPlane->activeSelf(), y > cut->bottom && y < cut->top);
        if (y <= fill.start) {
            EXPECT_EQ(solid, 0);
        }
        if (y >= fill.top) {
            EXPECT_EQ(ghost, 0);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BoneDinosaurCut,
                         ::testing::Values(CutCase{"sauropod", 0}, CutCase{"theropod", 1},
                                           CutCase{"ceratopsian", 2}, CutCase{"stegosaur", 3}),
                         test::NameFromWhat{});

// ---------------------------------------------------------------- the game's checkpoints

// The game scene after its start-up: the first site as the level designer dressed it.
struct GameCheckPoints : ::testing::Test {
    // Members are destroyed in reverse order, so the world goes first, while the data folder, the
    // haptics and the log capture it may use still exist. The override also refers to the haptics
    // object, which must therefore be declared before it.
    test::ScopedDataDir data;
    FakeHaptics haptics;
    Haptics::Override hapticsOverride{haptics};
    LogCapture log;
    World world;

    void SetUp() override {
        content::RegisterScenes(world);
        ASSERT_TRUE(world.LoadSceneNow(content::GAME_SCENE));
        // The extra quarter second carries the run past the end of loading, so the tests see
        // checkpoints that have finished their own start-up.
        world.Run(SaveManager::LOADING_SECONDS + 0.25f, DT);
    }
    Level* FirstSite() const { return LevelManager::instance()->activeLevelArea[0]; }
};

TEST_F(GameCheckPoints, EveryCheckPointIsDressedForItsKind) {
    // These messages would be logged while the scene is built. The capture is a fixture member and
    // so already listens when SetUp loads the scene.
    EXPECT_FALSE(log.Contains("speech bubble null"));
    EXPECT_FALSE(log.Contains("no bone dinosaur model"));
    EXPECT_FALSE(log.Contains("no science lab price"));
    const LevelManager* levels = LevelManager::instance();
    for (SubmissionCheckPoint* cp : FirstSite()->submissionCheckPoints) {
        SCOPED_TRACE(cp->gameObject()->name);
        auto* volume = cp->GetComponent<Collider>();
        ASSERT_NE(volume, nullptr);
        EXPECT_TRUE(volume->isTrigger());
        if (cp->speechBubble()) {
            ASSERT_NE(cp->speechBubbleText, nullptr);
            ASSERT_NE(cp->speechBubblePop, nullptr);
            EXPECT_FALSE(cp->speechBubblePop->gameObject()->activeSelf());
        }
        // An ads station is exempt from needing these texts, even when it also earns money.
        if ((cp->earnMoney || cp->monument) && !cp->adsStation) {
            EXPECT_FALSE(cp->earnMoneySpeechBubbleStrings.empty());
        }
        if (cp->earnMoney) {
            ASSERT_NE(cp->goldText, nullptr);
            EXPECT_NE(cp->normalEarnMoneyPopUP, nullptr);
        }
        if (cp->unlock) {
            // The collider that starts an unlock is the checkpoint's own trigger volume, not a
            // second one beside it.
            EXPECT_EQ(cp->unlockCollider, volume);
            EXPECT_NE(cp->unlockText, nullptr);
            EXPECT_NE(cp->fillUnlockIMG, nullptr);
            EXPECT_TRUE(cp->unlockers->activeSelf());
        }
        if (cp->monument) {
            // Prices are held one per site, so raising the level cap without adding prices fails
            // here.
            EXPECT_GE(cp->monumentUnlockPrice.size(), static_cast<size_t>(levels->levelCap))
                << "one for every site";
        }
    }
    SubmissionCheckPoint* station = FirstSite()->GetEarnMoneyCheckPoint();
    ASSERT_NE(station->earnMoneyDinosaurController, nullptr);
    EXPECT_EQ(station->goldText->text, "1");
    // A new game starts with the marker at height 0, so no gold has yet filled the dinosaur.
    EXPECT_FLOAT_EQ(station->earnMoneyDinosaurController->quad->localPosition().y, 0.0f);
    EXPECT_EQ(station->dinosaurGO->transform()->parent(), station->dinoMoneySpawnPoint);
    EXPECT_EQ(FirstSite()->GetIdleHelperZone()->unlockText->text, "25" + Const::GOLD_COIN);
    EXPECT_EQ(FirstSite()->GetLevelUnlocker()->unlockText->text, "300" + Const::GOLD_COIN);
    EXPECT_EQ(FirstSite()->GetMonumentCheckPoint()->unlockText->text, "250" + Const::GOLD_COIN);
}

TEST_F(GameCheckPoints, TheFirstSitesDinosaurFillsUpAboutWhenTheNextSiteIsAffordable) {
    SubmissionCheckPoint* station = FirstSite()->GetEarnMoneyCheckPoint();
    // Tying the two numbers together keeps the pace right: with the next site at 300 gold, the
    // dinosaur is full at 300 as well. Changing one price means changing the other.
    EXPECT_EQ(station->goldToMaxDinosaur, FirstSite()->GetLevelUnlocker()->myUnlockCost);
    EXPECT_GT(station->goldToMaxSizeDinosaur, station->goldToMaxDinosaur);
}

}  // namespace
