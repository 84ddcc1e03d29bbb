/*
 * Exercises the player controller on flat ground: walking by stick, the idle advert count,
 * animation triggers and the mining swing, vibration cool-down, and the brief holds and pushes
 * that come from the pit. The fixture adds a joystick to the base scene, keeps shortcuts to the
 * animator and body, and lets the character settle before each test. Tests then set the stick or
 * call the controller, run a known stretch of time and compare the results. Time matters
 * throughout: the half second of settling already counts as idle time, and several checks sit just
 * before or after a limit.
 */
#include "game/player/PlayerController.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/animation/Animator.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/FloatingJoystick.h"
#include "game/core/Const.h"
#include "tests/game/player/PlayerFixture.h"

using namespace bf;
using namespace bf::game;
using bf::test::DT;
using bf::test::PlayerScene;

struct Controller : PlayerScene {
    Animator* animator = nullptr;
    Rigidbody* body = nullptr;

    void SetUp() override {
        PlayerScene::SetUp();
        pc->joyStick = content::BuildJoystick(world);
        animator = pc->playerAnimator;
        body = pc->myRB;
        // Let the character settle on the floor.
        Run(0.5f);
    }
    void Stick(float x, float y) { Input::Of(world).SetStick(Vec2(x, y)); }
    void Release() { Input::Of(world).ClearStick(); }
    // What a block of the active layer does when the character runs into it.
    void HitActiveBlock() {
        // OnEnterDirt comes first because it decides whether the character is standing on dirt,
        // and hitDirt is set only if it is. The mining trigger and the experience follow either
        // way.
        pc->OnEnterDirt();
        if (pc->onDirt) pc->hitDirt = true;
        pc->SetAnimation(Const::ANIMATE_MINING);
        player->GainExp();
    }
};

// ---------------------------------------------------------------- the stick

TEST_F(Controller, TheStickDrivesVelocityFacingAndTheRunClip) {
    Stick(1, 0);
    Run(1.0f);
    EXPECT_NEAR(body->velocity().x, pc->speed, 1e-3f);
    EXPECT_NEAR(body->velocity().z, 0.0f, 1e-3f);
    // A second at full speed covers about pc->speed units; 0.8 of that leaves room for getting
    // under way.
    EXPECT_GT(character->transform()->position().x, 0.8f * pc->speed);
    EXPECT_NEAR(Math::Angle(character->transform()->rotation(), Math::LookRotation(Vec3(1, 0, 0))), 0.0f,
                1.0f)
        << "turned to face right";
    EXPECT_TRUE(pc->moving);
    EXPECT_EQ(animator->currentState(), Const::ANIMATE_RUN);

    Release();
    Run(0.25f);
    EXPECT_FALSE(pc->moving);
    EXPECT_NEAR(body->velocity().x, 0.0f, 1e-3f);
    EXPECT_EQ(animator->currentState(), Const::ANIMATE_IDLE);
}

TEST_F(Controller, UpOnTheStickWalksForwardIntoThePit) {
    Stick(0, 1);
    Run(0.5f);
    EXPECT_NEAR(body->velocity().z, pc->speed, 1e-3f);
    EXPECT_GT(character->transform()->position().z, 0.0f);
}

TEST_F(Controller, AScriptedMoveLeavesTheBodyToIt) {
    // With liftControl off the controller must not write the velocity, so the zero set here has to
    // survive a stick held fully to the right.
    pc->liftControl = false;
    body->SetVelocity(Vec3(0.0f));
    Stick(1, 0);
    Run(0.2f);
    EXPECT_NEAR(body->velocity().x, 0.0f, 1e-3f);
    EXPECT_FALSE(pc->moving);
}

// ---------------------------------------------------------------- the idle advert

TEST_F(Controller, TwentySecondsWithoutTheStickAskOnceForAnInterstitial) {
    const int before = ads->interstitialRequests;
    Run(19.0f);
    EXPECT_EQ(ads->interstitialRequests, before) << "19.5 s standing";
    // The count goes from 19.5 s to 20.5 s, so the request falls inside this second and the rest
    // of it already belongs to the next count.
    Run(1.0f);
    EXPECT_EQ(ads->interstitialRequests, before + 1);
    Run(19.5f);
    EXPECT_EQ(ads->interstitialRequests, before + 1) << "the count starts again";
    Run(0.6f);
    EXPECT_EQ(ads->interstitialRequests, before + 2);
}

TEST_F(Controller, OneFrameOfMovementStartsTheIdleCountAgain) {
    const int before = ads->interstitialRequests;
    Run(15.0f);
    Stick(0.3f, 0);
    // A single frame at less than a third of full stick is enough to count as movement.
    world.Step(DT);
    Release();
    // Had the count not started again it would pass twenty seconds during this run. Started again,
    // it stands at about 15 s, and the further 5.5 s bring the one request.
    Run(15.0f);
    EXPECT_EQ(ads->interstitialRequests, before);
    Run(5.5f);
    EXPECT_EQ(ads->interstitialRequests, before + 1);
}

TEST_F(Controller, TheIdleCountRunsDuringScriptedMovesToo) {
    const int before = ads->interstitialRequests;
    pc->liftControl = false;
    Run(21.0f);
    EXPECT_EQ(ads->interstitialRequests, before + 1);
}

// ---------------------------------------------------------------- animation and mining

TEST_F(Controller, SettingTheLastTriggerAgainDoesNothingExceptForClimb) {
    struct Case {
        const std::string& trigger;
        bool setAgain;
    };
    for (const Case& c : {Case{Const::ANIMATE_IDLE, false}, Case{Const::ANIMATE_RUN, false},
                          Case{Const::ANIMATE_MINING, false}, Case{Const::ANIMATE_CLIMB, true}}) {
        // Another trigger goes first so that the next call is a real change. The Run case uses
        // Idle for this, since setting Run twice would already be the repeat under test.
        pc->SetAnimation(Const::ANIMATE_RUN == c.trigger ? Const::ANIMATE_IDLE : Const::ANIMATE_RUN);
        pc->SetAnimation(c.trigger);
        EXPECT_TRUE(animator->IsTriggerSet(c.trigger)) << c.trigger;
        // The trigger is cleared by hand with no frame run, so whether it is set below depends
        // only on the repeated call.
        animator->ResetTrigger(c.trigger);
        pc->SetAnimation(c.trigger);
        EXPECT_EQ(animator->IsTriggerSet(c.trigger), c.setAgain) << c.trigger;
        EXPECT_EQ(pc->lastAnimation(), c.trigger);
    }
}

TEST_F(Controller, TheSwingPlaysOutThenReturnsToRunWhileTheStickIsHeld) {
    pc->onDirt = true;
    Stick(0, 1);
    world.Step(DT);
    HitActiveBlock();
    world.Step(DT);
    EXPECT_EQ(animator->currentState(), Const::ANIMATE_MINING);
    EXPECT_EQ(player->collectedExp, 1);
    // A second block in the same swing does not set the trigger again.
    Run(0.1f);
    // Mining is still the last animation, so SetAnimation ignores the repeat, while the experience
    // for the second block is counted all the same.
    HitActiveBlock();
    EXPECT_FALSE(animator->IsTriggerSet(Const::ANIMATE_MINING));
    EXPECT_EQ(player->collectedExp, 2);
    Run(0.2f);
    EXPECT_EQ(animator->currentState(), Const::ANIMATE_MINING) << "held stick does not cut the swing short";
    EXPECT_TRUE(pc->hitDirt);
    // The clip ends at 0.5 s: its event clears the swing and a frame later "Run" is set.
    Run(0.3f);
    EXPECT_FALSE(pc->hitDirt);
    EXPECT_EQ(pc->lastAnimation(), Const::ANIMATE_RUN);
    EXPECT_EQ(animator->currentState(), Const::ANIMATE_RUN);
}

TEST_F(Controller, TheSwingEndsInIdleWhenTheStickIsCentred) {
    pc->onDirt = true;
    HitActiveBlock();
    // Long enough to pass the end of the 0.5 s clip and the frame after it, when the next
    // animation is chosen.
    Run(0.6f);
    EXPECT_FALSE(pc->hitDirt);
    EXPECT_EQ(animator->currentState(), Const::ANIMATE_IDLE);
}

TEST_F(Controller, ABlockHitInTheFrameAfterTheSwingKeepsMining) {
    pc->onDirt = true;
    HitActiveBlock();
    world.Step(DT);
    // Called by hand in place of the clip's end event. The new hit lands before the delayed return
    // to Run or Idle, which must then give way because hitDirt is set again.
    pc->EndMining();
    HitActiveBlock();
    Run(0.05f);
    EXPECT_TRUE(pc->hitDirt);
    EXPECT_EQ(pc->lastAnimation(), Const::ANIMATE_MINING);
    EXPECT_EQ(animator->currentState(), Const::ANIMATE_MINING);
}

// On the ground a push up walks away from the camera: the dirt run into that way is stood on
// (only a climb up the ladder past it is not).
TEST_F(Controller, OnTheGroundTouchingDirtWithTheStickPushedUpIsStandingOnIt) {
    Stick(0, 1);
    world.Step(DT);
    // The test does not set onDirt itself: OnEnterDirt has to do it despite the stick being up,
    // and hitDirt is set only as a result.
    HitActiveBlock();
    EXPECT_TRUE(pc->onDirt);
    EXPECT_TRUE(pc->hitDirt);
}

// ---------------------------------------------------------------- vibration

TEST_F(Controller, VibrationCoolsDownByTheBufferItWasGiven) {
    pc->Vibrate(0);
    pc->Vibrate(0);
    EXPECT_EQ(haptics.pops, 2) << "no cool-down after a pick-up pop";
    EXPECT_TRUE(pc->vibrationReady());

    pc->Vibrate(0.5f);
    // Refused, and the refusal must not replace the running rest with its own buffer of 0; if it
    // did, the call 0.4 s later would pop.
    pc->Vibrate(0);
    EXPECT_EQ(haptics.pops, 3) << "half a second of rest after a payment pop";
    Run(0.4f);
    pc->Vibrate(0);
    EXPECT_EQ(haptics.pops, 3);
    Run(0.15f);
    // At 0.55 s the rest of 0.5 s is over, so this pops and starts one of 0.2 s: the call 0.1 s
    // later is refused, the one at 0.25 s pops.
    pc->Vibrate(0.2f);
    EXPECT_EQ(haptics.pops, 4);
    Run(0.1f);
    pc->Vibrate(0);
    EXPECT_EQ(haptics.pops, 4);
    Run(0.15f);
    pc->Vibrate(0);
    EXPECT_EQ(haptics.pops, 5);
}

TEST_F(Controller, VibrationSwitchedOffPopsNothingAndStartsNoCoolDown) {
    settings->isVibrationOn = false;
    pc->Vibrate(0.5f);
    EXPECT_EQ(haptics.pops, 0);
    // If the muted call had started its half second of rest, the pop after switching vibration
    // back on would be refused.
    EXPECT_TRUE(pc->vibrationReady());
    settings->isVibrationOn = true;
    pc->Vibrate(0.5f);
    EXPECT_EQ(haptics.pops, 1);
}

TEST_F(Controller, AFailingMotorIsLoggedAndTheGameGoesOn) {
    haptics.throwOnPop = true;
    // The motor's exception is caught and logged inside Vibrate; if it escaped, it would end the
    // test here.
    pc->Vibrate(0.5f);
    EXPECT_TRUE(log.Contains("caught exception vibration failed"));
    EXPECT_TRUE(pc->vibrationReady()) << "no cool-down without a pop";
    haptics.throwOnPop = false;
    pc->Vibrate(0.5f);
    EXPECT_EQ(haptics.pops, 1);
}

// ---------------------------------------------------------------- the pit and the push

TEST_F(Controller, ACappedLayerHoldsTheBodyForOneFrame) {
    struct Case {
        const char* what;
        bool onDirt;
        int site;
        bool held;
    };
    for (const Case& c :
         {Case{"on the dirt of this site", true, 0, true}, Case{"off the dirt", false, 0, false},
          Case{"another site's pit", true, 1, false}}) {
        pc->onDirt = c.onDirt;
        // The body is held only if the character is on dirt and the capped layer belongs to the
        // current site, here 0. The third case is on dirt but names site 1, so nothing happens.
        pc->OnCappedLevel(c.site);
        EXPECT_EQ(body->isKinematic(), c.held) << c.what;
        world.Step(DT);
        EXPECT_FALSE(body->isKinematic()) << c.what << ": free again after a frame";
    }
}

TEST_F(Controller, ACappedLayerLetsGoEvenWhenTheCharacterLeftTheDirtThatFrame) {
    pc->onDirt = true;
    pc->OnCappedLevel(0);
    pc->onDirt = false;  // a ladder took the character off the dirt
    // The release must not depend on onDirt still being set, or the body would stay kinematic for
    // good.
    world.Step(DT);
    EXPECT_FALSE(body->isKinematic());

    pc->onDirt = true;
    pc->OnCappedLevel(0);
    pc->onDirt = false;
    pc->onLift = true;  // a ride holds the body itself
    world.Step(DT);
    // A ride makes the body kinematic for its whole length, so the one-frame hold must not let go
    // of it while onLift is set.
    EXPECT_TRUE(body->isKinematic());
}

TEST_F(Controller, AnUnlockedHelperHubPushesTheCharacterBack) {
    // Control is taken from the stick and the velocity zeroed, so the speed read below comes from
    // the push alone: impulse divided by mass, towards negative z.
    pc->liftControl = false;
    body->SetVelocity(Vec3(0.0f));
    pc->AddForceBackWards();
    EXPECT_NEAR(body->velocity().z, -PlayerController::PUSH_BACK_IMPULSE / body->mass(), 1e-3f);
}
