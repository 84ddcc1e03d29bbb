/*
 * Sends the player character up and down a ladder and a lift in a small pit built by hand, and
 * checks what it gets back at the end. SetUp replaces the base scene's floor with a step six units
 * high, wires a ladder and a lift to it and brings out one pet. The tests start a move with the
 * stick or by calling the controller directly, run frames, then read its flags, body and pet. A
 * climb switches gravity off, a ride pauses the stick and makes the body kinematic, and both hide
 * the pet, so much of the checking is that these are restored.
 */
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/FloatingJoystick.h"
#include "game/core/Const.h"
#include "game/dig/Ladder.h"
#include "game/dig/LadderTrigger.h"
#include "game/dig/Lift.h"
#include "game/dig/LiftCarrier.h"
#include "game/dig/LiftTrigger.h"
#include "game/dig/TopOfLadder.h"
#include "game/pets/PetShopUI.h"
#include "tests/game/player/PlayerFixture.h"

using namespace bf;
using namespace bf::game;
using bf::test::DT;
using bf::test::PlayerScene;

namespace {

// The object's position is the centre of the box and its local scale the full size: centre y =
// -6.5 with height 1 puts the top at -6.
BoxCollider* Box(World& w, const char* name, const Vec3& center, const Vec3& size, bool trigger = false) {
    GameObject* go = w.CreateObject(name);
    go->transform()->SetPosition(center);
    go->transform()->SetLocalScale(size);
    auto* box = go->AddComponent<BoxCollider>();
    box->SetIsTrigger(trigger);
    return box;
}

}  // namespace

// A step between the pit floor (top at y = -6, z below 5) and the surface (top at y = 0, z from
// 5): a ladder against the step's wall with its bottom trigger and its top volume, and a lift
// at the side with two platforms. The character stands on the pit floor with one pet out.
struct LadderAndLift : PlayerScene {
    Ladder* ladder = nullptr;
    Lift* lift = nullptr;
    Rigidbody* body = nullptr;
    // The pet spawned by equipping it in SetUp; PetShown reads its active flag.
    Pet* follower = nullptr;

    static constexpr float PIT_FLOOR = -6.0f;
    static constexpr float WALL_Z = 5.0f;

    void SetUp() override {
        PlayerScene::SetUp();
        // Two boxes take over from the old floor and meet at z = 5: the pit floor runs from z =
        // -15 to 5, and the surface block from z = 5 to 25 with its top at 0, so its front face is
        // the pit's wall.
        world.Destroy(world.Find("Floor"));
        Box(world, "PitFloor", Vec3(0, PIT_FLOOR - 0.5f, -5), Vec3(40, 1, 20));
        Box(world, "Surface", Vec3(0, -3.0f, WALL_Z + 10), Vec3(40, 6, 20));

        GameObject* ladderGo = world.CreateObject("Ladder");
        ladderGo->transform()->SetPosition(Vec3(0, PIT_FLOOR, WALL_Z - 0.7f));
        ladder = ladderGo->AddComponent<Ladder>();
        // This volume covers z = 2.5 to 4.5 and two units up from the pit floor. The character
        // starts at z = -2, outside it, so a climb has to begin by walking in.
        ladder->downTrigger = Box(world, "LadderBottom", Vec3(0, PIT_FLOOR + 1, WALL_Z - 1.5f), Vec3(2, 2, 2), true)
                                  ->gameObject()
                                  ->AddComponent<LadderTrigger>();
        ladder->downTrigger->ladderRef = ladder;
        ladder->downTrigger->goingUp = true;
        // The top rung's volume: the character's head reaches it as its feet near the surface.
        Box(world, "TopOfLadder", Vec3(0, 2.1f, WALL_Z - 0.7f), Vec3(2, 1, 1), true)
            ->gameObject()
            ->AddComponent<TopOfLadder>();

        GameObject* liftGo = world.CreateObject("Lift");
        lift = liftGo->AddComponent<Lift>();
        lift->topOfLift = world.CreateObject("LiftTop")->transform();
        lift->topOfLift->SetPosition(Vec3(10, 0, WALL_Z + 1));
        lift->liftExit = world.CreateObject("LiftExit")->transform();
        lift->liftExit->SetPosition(Vec3(10, 0, WALL_Z + 4));
        lift->bottomLiftTrigger = world.CreateObject("LiftBottom")->AddComponent<LiftTrigger>();
        lift->bottomLiftTrigger->transform()->SetPosition(Vec3(10, PIT_FLOOR, WALL_Z - 2));
        for (int i = 0; i < 2; ++i) {
            GameObject* platform = world.CreateObject("Platform");
            // An inactive platform counts as free for a ride; making both active is how the last
            // test leaves none to assign.
            platform->SetActive(false);
            lift->liftCarriers.push_back(platform->AddComponent<LiftCarrier>());
        }

        pc->joyStick = content::BuildJoystick(world);
        ladder->Initialize();
        body = pc->myRB;
        character->transform()->SetPosition(Vec3(0, PIT_FLOOR, -2));
        pc->onDirt = true;
        player->UnlockNewPet(PetAt(0, 0));
        // EquipPet takes a shop card rather than a pet, so a card is made for the pet just
        // unlocked. The follower is read afterwards, once the pet has been spawned.
        GameObject* card = world.CreateObject("Card");
        auto* ui = card->AddComponent<PetShopUI>();
        ui->myData = PetAt(0, 0);
        player->EquipPet(*ui);
        follower = PetAt(0, 0)->spawnedPet;
        Run(0.3f);
    }
    void Stick(float x, float y) { Input::Of(world).SetStick(Vec2(x, y)); }
    void Release() { Input::Of(world).ClearStick(); }
    Vec3 At() const { return character->transform()->position(); }
    bool PetShown() const { return follower->gameObject()->activeSelf(); }
    // Runs frames until `done` holds or `seconds` pass; returns the seconds it took.
    template <class F>
    float RunUntil(F done, float seconds) {
        // The condition is tested before each step, so one that already holds returns 0 without
        // running a frame. A time-out is not reported, which is why callers check the condition
        // again afterwards.
        float t = 0;
        while (!done() && t < seconds) {
            world.Step(DT);
            t += DT;
        }
        return t;
    }
};

// ---------------------------------------------------------------- ladders

TEST_F(LadderAndLift, WalkingIntoTheLadderClimbsOutOfThePitOntoTheSurface) {
    Stick(0, 1);
    float entered = RunUntil([&] { return pc->onLadder; }, 3.0f);
    ASSERT_TRUE(pc->onLadder) << "the bottom trigger starts the climb";
    EXPECT_FALSE(body->useGravity());
    EXPECT_FALSE(PetShown()) << "pets wait while the character climbs";
    Run(0.4f);
    EXPECT_NEAR(At().x, 0.0f, 1e-3f) << "on the rungs";
    // The climb holds the character 0.2 in front of the ladder's own position: 5 - 0.7 + 0.2 =
    // 4.5.
    EXPECT_NEAR(At().z, WALL_Z - 0.7f + 0.2f, 1e-3f);
    EXPECT_EQ(pc->playerAnimator->currentState(), Const::ANIMATE_CLIMB);
    EXPECT_GT(body->velocity().y, 0.9f * pc->climbSpeed);

    float climbed = RunUntil([&] { return !pc->onLadder; }, 5.0f);
    ASSERT_FALSE(pc->onLadder) << "the top volume ends the climb";
    Release();
    Run(0.5f);
    EXPECT_TRUE(pc->liftControl);
    EXPECT_TRUE(body->useGravity());
    EXPECT_TRUE(PetShown());
    EXPECT_FALSE(pc->onDirt);
    EXPECT_GT(At().z, WALL_Z) << "stepped forward onto the surface";
    EXPECT_NEAR(At().y, 0.0f, 0.05f) << "standing on it";
    // Walk and climb are timed together, a tighter limit than the 3 s and 5 s the two waits allow.
    EXPECT_LT(entered + climbed, 4.0f);
}

TEST_F(LadderAndLift, TheTopOfTheLadderIsIgnoredDuringTheFirstThirtyFiveHundredthsOfASecond) {
    // A ladder standing free, so nothing is in the way of the step off.
    Ladder* open = world.CreateObject("OpenLadder")->AddComponent<Ladder>();
    open->transform()->SetPosition(Vec3(-10, PIT_FLOOR, -5));
    pc->OnEnterLadder(open, true);
    Run(0.3f);
    // At 0.3 s the climb is still inside the 0.35 s window, so this call must change nothing; the
    // next one, at 0.4 s, is past it.
    pc->OnTopLadder();
    EXPECT_TRUE(pc->onLadder);
    EXPECT_TRUE(pc->liftControl) << "the climb goes on";
    Run(0.1f);
    // Taken right before the call that counts, so the differences below measure the step off alone
    // and not the climbing before it.
    const Vec3 before = At();
    pc->OnTopLadder();
    EXPECT_FALSE(pc->liftControl) << "now the step off begins";
    Run(0.25f);
    EXPECT_FALSE(pc->onLadder);
    EXPECT_TRUE(pc->liftControl);
    EXPECT_NEAR(At().y - before.y, PlayerController::TOP_STEP_UP, 0.05f);
    EXPECT_NEAR(At().z - before.z, PlayerController::TOP_STEP_FORWARD, 0.05f);
}

TEST_F(LadderAndLift, DirtEndsAClimbDownOnlyWhenTheStickIsNotPushedUp) {
    struct Case {
        const char* what;
        Vec2 stick;
        bool ends;
    };
    for (const Case& c : {Case{"pushed up", {0, 1}, false}, Case{"pushed up and right", {0.7f, 0.7f}, false},
                          Case{"centred", {0, 0}, true}, Case{"pulled down", {0, -1}, true}}) {
        // A case that ends its climb leaves onDirt set, so it is cleared here; otherwise the check
        // after the next climb could pass on the old value.
        pc->onDirt = false;
        pc->OnEnterLadder(ladder, false);
        Run(0.4f);
        ASSERT_TRUE(pc->onLadder) << c.what;
        Stick(c.stick.x, c.stick.y);
        // One frame runs with the new stick before the dirt is touched, as it would in play.
        world.Step(DT);
        pc->OnEnterDirt();
        EXPECT_EQ(!pc->onLadder, c.ends) << c.what;
        EXPECT_EQ(pc->onDirt, c.ends) << c.what;
        EXPECT_EQ(body->useGravity(), c.ends) << c.what;
        EXPECT_EQ(PetShown(), c.ends) << c.what;
        if (c.ends) {
            EXPECT_EQ(pc->lastAnimation(), Const::ANIMATE_IDLE) << c.what;
        }
        // Back to the ground for the next case.
        Release();
        // Cases with the stick pushed up are still on the ladder here, without gravity and with
        // the pet hidden, so the state is put back by hand.
        pc->onLadder = false;
        body->SetUseGravity(true);
        player->ShowAllPet();
        Run(0.2f);
    }
}

// ---------------------------------------------------------------- lifts

TEST_F(LadderAndLift, ARideUpEndsAtTheExitWithTheStickBackAndThePetsShown) {
    pc->TakeLift(true, lift);
    // No frame has run since TakeLift, so these checks require the call itself to claim the
    // platform, the stick and the body.
    EXPECT_TRUE(pc->joyStick->paused());
    EXPECT_FALSE(pc->liftControl);
    EXPECT_TRUE(pc->onLift);
    EXPECT_EQ(pc->liftState, LiftState::UP);
    EXPECT_TRUE(body->isKinematic());
    EXPECT_FALSE(PetShown());
    ASSERT_NE(pc->liftCarrierAssigned, nullptr);
    LiftCarrier* carrier = pc->liftCarrierAssigned;
    EXPECT_TRUE(carrier->isTaken);

    Run(PlayerController::LIFT_BOARD_SECONDS + 1.0f);
    // Mid-ride the platform and the rider rise together; a scale the ride picked up is undone.
    EXPECT_NEAR(carrier->transform()->position().y, At().y, 1e-3f);
    EXPECT_GT(At().y, PIT_FLOOR);
    character->transform()->SetLocalScale(Vec3(1.3f));
    // With the second already ridden, this ends about a second after the rise does. The platform
    // must be free by then, though the walk to the exit may still be going on.
    Run(PlayerController::LIFT_UP_SECONDS);
    EXPECT_FALSE(carrier->isTaken) << "the platform is given back at the top";

    float walked = RunUntil([&] { return !pc->onLift; }, 3.0f);
    ASSERT_FALSE(pc->onLift);
    EXPECT_LT(walked, 1.5f);
    EXPECT_NEAR(At().z, lift->liftExit->position().z, 1e-3f);
    EXPECT_EQ(pc->liftState, LiftState::NONE);
    EXPECT_TRUE(pc->liftControl);
    EXPECT_FALSE(pc->joyStick->paused());
    EXPECT_FALSE(body->isKinematic());
    EXPECT_TRUE(PetShown());
    EXPECT_EQ(character->transform()->localScale(), Vec3(1.0f));
    EXPECT_FALSE(pc->onDirt);
}

TEST_F(LadderAndLift, ARideDownStepsOffOntoThePitFloorDetachedAtFullScale) {
    // The ride down starts from the surface, so the character is moved up to the exit and onDirt
    // is cleared; RunUntil below waits for that flag to come on at the bottom.
    character->transform()->SetPosition(lift->liftExit->position());
    pc->onDirt = false;
    Run(0.2f);
    pc->TakeLift(false, lift);
    EXPECT_EQ(pc->liftState, LiftState::DOWN);
    LiftCarrier* carrier = pc->liftCarrierAssigned;
    ASSERT_NE(carrier, nullptr);
    // A designer may seat the rider on the platform; it must come off it at the bottom.
    Run(0.5f);
    character->transform()->SetParent(carrier->transform());
    // Scaling the platform also scales the rider parented to it, so the step off has to clear the
    // parent and bring the local scale back to one.
    carrier->transform()->SetLocalScale(Vec3(1.2f));

    float rode = RunUntil([&] { return pc->onDirt; }, 4.0f);
    ASSERT_TRUE(pc->onDirt);
    // The wait began 0.5 s into the ride, so that half second is added before comparing with
    // boarding plus descent.
    EXPECT_NEAR(rode + 0.5f, PlayerController::LIFT_BOARD_SECONDS + PlayerController::LIFT_DOWN_SECONDS, 0.05f);
    EXPECT_EQ(character->transform()->parent(), nullptr);
    EXPECT_EQ(character->transform()->localScale(), Vec3(1.0f));
    EXPECT_FALSE(pc->joyStick->paused());
    EXPECT_TRUE(pc->liftControl);
    EXPECT_FALSE(body->isKinematic());
    // Control returns in two stages: the stick and body at the moment the floor is reached, onLift
    // and the pet only after the step off.
    EXPECT_TRUE(pc->onLift) << "still stepping off";
    EXPECT_FALSE(PetShown());

    Run(PlayerController::LIFT_STEP_OFF_SECONDS + 0.05f);
    EXPECT_FALSE(pc->onLift);
    EXPECT_EQ(pc->liftState, LiftState::NONE);
    EXPECT_TRUE(PetShown());
    EXPECT_FALSE(carrier->isTaken);
}

TEST_F(LadderAndLift, ARideWithEveryPlatformTakenStillEndsWithTheCharacterFree) {
    for (LiftCarrier* c : lift->liftCarriers) c->SetActive(true);
    pc->TakeLift(true, lift);
    EXPECT_EQ(pc->liftCarrierAssigned, nullptr);
    RunUntil([&] { return !pc->onLift; }, 5.0f);
    EXPECT_FALSE(pc->onLift);
    EXPECT_TRUE(pc->liftControl);
    EXPECT_FALSE(body->isKinematic());
    // Reaching the exit's z = 9 shows that the ride moved the character without a platform, rather
    // than just being called off.
    EXPECT_NEAR(At().z, lift->liftExit->position().z, 1e-3f);
}
