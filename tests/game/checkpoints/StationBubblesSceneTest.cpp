#include <gtest/gtest.h>

#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/ui/Text.h"
#include "game/checkpoints/SubmissionCheckPoint.h"
#include "game/dig/Level.h"
#include "game/dig/LevelManager.h"
#include "game/services/AdsManager.h"
#include "game/ui/PopUpAnimation.h"
#include "support/GameScene.h"

using namespace bf;
using game::SubmissionCheckPoint;

namespace {
constexpr float DT = 1.0f / 60;
const std::string WRONG_BONES = "I can't make your dinosaur with these bones";
const std::string PAY_DOUBLE = "Psst..I’ll pay double for bones.My dog loves em";

// The first site's earn-money station and ads station in the game scene, the digger on the
// surface near neither; it is moved into and out of their volumes.
struct StationBubbles : test::GameScene {
    SubmissionCheckPoint* station = nullptr;
    SubmissionCheckPoint* ads = nullptr;
    const Vec3 away{0.0f, 0.0f, -20.0f};  // on the surface in front of the pit

    void SetUp() override {
        GameScene::SetUp();
        game::Level* site = game::LevelManager::instance()->activeLevelArea.at(0);
        for (SubmissionCheckPoint* cp : site->submissionCheckPoints) {
            if (cp->earnMoney && !cp->adsStation) station = cp;
            if (cp->adsStation) ads = cp;
        }
        ASSERT_TRUE(station && ads);
        MoveTo(away);
        world.Run(0.5f, DT);
    }
    // The middle of a checkpoint's volume, on the ground.
    static Vec3 Inside(const SubmissionCheckPoint* cp) {
        Vec3 c = cp->GetComponent<BoxCollider>()->bounds().center;
        return {c.x, 0.0f, c.z};
    }
    static bool Shown(const game::PopUpAnimation* pop) { return pop && pop->gameObject()->activeSelf(); }
    static std::string Said(const SubmissionCheckPoint* cp) { return cp->speechBubbleText->text; }
};

}  // namespace

TEST_F(StationBubbles, AWrongBoneRightAfterASaleLeavesTheStationsBubblesWorking) {
    // A bone of another site at the bottom of the bag, three of this site on it: the third sale
    // is followed a twentieth of a second later by the wrong-bone bubble, while the resting
    // pop-up is still closing for the second sale's bubble.
    PickUpBones(1, 1);
    PickUpBones(3, 0);
    MoveTo(Inside(station));
    ASSERT_TRUE(RunUntil([&] { return station->showingWrongItem; }, 2));
    world.Run(1.5f, DT);
    EXPECT_TRUE(Shown(station->speechBubblePop));
    EXPECT_EQ(Said(station), WRONG_BONES);
    MoveTo(away);
    world.Run(3.0f, DT);
    EXPECT_FALSE(Shown(station->speechBubblePop));
    EXPECT_TRUE(Shown(station->normalEarnMoneyPopUP));

    // The other site's bone goes at the ads station, which buys any.
    game::AdsManager::instance()->skipAds = true;
    MoveTo(Inside(ads));
    ASSERT_TRUE(RunUntil([&] { return pc->currentCollectibleCounter == 0; }, 3));
    MoveTo(away);
    world.Run(4.0f, DT);

    // Back at the station with bones of its own: its sale bubbles still come.
    PickUpBones(3, 0);
    MoveTo(Inside(station));
    ASSERT_TRUE(RunUntil([&] { return Shown(station->speechBubblePop); }, 1.5f)) << "no bubble after a sale";
    EXPECT_NE(Said(station), WRONG_BONES);
    EXPECT_FALSE(Said(station).empty());
}

TEST_F(StationBubbles, ANewCloseOfTheBubbleReplacesThePendingOne) {
    PickUpBones(2, 0);
    MoveTo(Inside(station));
    ASSERT_TRUE(RunUntil([&] { return pc->currentCollectibleCounter == 0; }, 2));
    ASSERT_TRUE(RunUntil([&] { return Shown(station->speechBubblePop); }, 1.5f));
    world.Run(0.6f, DT);  // the bubble pops in
    // Leaving closes the bubble a second later; but the digger comes back with another bone
    // before that, and selling its last bone closes the bubble a second after that sale.
    MoveTo(away);
    const float left = world.time();
    PickUpBones(1, 0);
    MoveTo(Inside(station));
    ASSERT_TRUE(RunUntil([&] { return pc->currentCollectibleCounter == 0; }, 1));
    const float sold = world.time();
    ASSERT_LT(sold - left, 1.0f);
    world.Run(left + 1.0f + game::PopUpAnimation::SECONDS + 0.1f - world.time(), DT);
    EXPECT_TRUE(Shown(station->speechBubblePop)) << "closed by the leaving's timer";
    RunUntil([&] { return !Shown(station->speechBubblePop); }, 2);
    EXPECT_NEAR(world.time() - sold, 1.0f + game::PopUpAnimation::SECONDS, 0.1f);
}

TEST_F(StationBubbles, TheAdsStationsCallOutOffersDoubleWhileTheDiggerIsNearAndClosesWhenItGoes) {
    const Vec3 near = Inside(ads) + Vec3(3.5f, 0.0f, 0.0f);  // in the call-out, off the pad
    MoveTo(near);
    world.Run(1.0f, DT);
    EXPECT_TRUE(Shown(ads->speechBubblePop));
    EXPECT_EQ(Said(ads), PAY_DOUBLE);
    EXPECT_FALSE(Shown(ads->normalEarnMoneyPopUP));
    MoveTo(away);
    world.Run(2 * game::PopUpAnimation::SECONDS, DT);
    EXPECT_FALSE(Shown(ads->speechBubblePop));
    EXPECT_TRUE(Shown(ads->normalEarnMoneyPopUP));

    // Staying, the offer closes by itself after 3 s.
    MoveTo(near);
    world.Run(1.0f, DT);
    EXPECT_TRUE(Shown(ads->speechBubblePop));
    world.Run(2.0f + game::PopUpAnimation::SECONDS + 0.1f, DT);
    EXPECT_FALSE(Shown(ads->speechBubblePop));
    EXPECT_TRUE(Shown(ads->normalEarnMoneyPopUP));
}

TEST_F(StationBubbles, PassingTheAdsStationQuicklyLeavesNoOfferBehind) {
    // In the call-out for a fifth of a second, while the price tag is still closing.
    MoveTo(Inside(ads) + Vec3(3.5f, 0.0f, 0.0f));
    world.Run(0.2f, DT);
    MoveTo(away);
    world.Run(1.5f, DT);
    EXPECT_FALSE(Shown(ads->speechBubblePop)) << "the offer popped up after the digger had gone";
    EXPECT_TRUE(Shown(ads->normalEarnMoneyPopUP));
    EXPECT_TRUE(ads->canShowSpeechBubble);
}
