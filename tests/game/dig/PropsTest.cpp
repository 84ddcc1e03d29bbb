/*
 * Checks small parts of a dig site, each in a bare world with just the components it needs: the
 * lift's platforms and end triggers, a scrolling surface and a mask. Timed behaviour is tested by
 * running the world to just before and just after the expected moment. The lift trigger is instead
 * called directly, with a collider from the Character helper.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/Const.h"
#include "game/dig/Lift.h"
#include "game/dig/LiftCarrier.h"
#include "game/dig/LiftTrigger.h"
#include "game/dig/MaskObject.h"
#include "game/dig/UVTileAnimation.h"
#include "game/player/PlayerController.h"

using namespace bf;
using namespace bf::game;

namespace {
constexpr float DT = 1.0f / 60;

// The character: its controller with a body collider tagged "Player" and a pick-up volume
// tagged "Collector" under it.
struct Character {
    PlayerController* controller;
    Collider* body;
    Collider* collector;
    explicit Character(World& w) {
        auto* go = w.CreateObject("Character");
        go->tag = Const::PLAYER_TAG;
        controller = go->AddComponent<PlayerController>();
        body = go->AddComponent<SphereCollider>();
        auto* bag = w.CreateObject("Collector", go->transform());
        bag->tag = Const::COLLECTOR_TAG;
        collector = bag->AddComponent<SphereCollider>();
        collector->SetIsTrigger(true);
    }
};
}  // namespace

TEST(Lift, PlatformsAreHandedOutInOrderUntilNoneIsLeft) {
    World w;
    auto* lift = w.CreateObject("Lift")->AddComponent<Lift>();
    for (int i = 0; i < 2; ++i) {
        auto* carrier = w.CreateObject("Carrier", lift->transform())->AddComponent<LiftCarrier>();
        // Starts inactive, so the active check further down shows that handing a platform out is
        // what switches it on.
        carrier->gameObject()->SetActive(false);
        lift->liftCarriers.push_back(carrier);
    }
    LiftCarrier* first = lift->GetUnusedPlatform();
    EXPECT_EQ(first, lift->liftCarriers[0]);
    EXPECT_TRUE(first->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(first->transform()->localScale().x, 0.0f);  // grows in
    EXPECT_EQ(lift->GetUnusedPlatform(), lift->liftCarriers[1]);
    EXPECT_EQ(lift->GetUnusedPlatform(), nullptr);
    // It grows to full size over 0.2 s.
    w.Run(0.15f);
    EXPECT_GT(first->transform()->localScale().x, 0.0f);
    EXPECT_LT(first->transform()->localScale().x, 1.0f);
    // 0.25 s in total, past the 0.2 s of growth, so the scale must have settled at exactly 1.
    w.Run(0.1f);
    EXPECT_FLOAT_EQ(first->transform()->localScale().x, 1.0f);

    first->SetActive(false);
    // The platform is free at once, although its object stays active until the shrinking is over.
    EXPECT_FALSE(first->isTaken);
    w.Run(0.1f);
    first->SetActive(true);  // taken again while it shrinks: it must stay
    // Longer than the 0.1 s left of the interrupted shrink, so a switch-off still pending from it
    // would show here.
    w.Run(0.25f);
    EXPECT_TRUE(first->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(first->transform()->localScale().x, 1.0f);
    first->SetActive(false);
    w.Run(0.15f);
    EXPECT_TRUE(first->gameObject()->activeSelf()) << "shrinking for 0.2 s";
    w.Run(0.1f);
    EXPECT_FALSE(first->gameObject()->activeSelf());
}

// An end is left in the ride's own direction when the ride sets off through it, and that must not
// cancel it. Any other state, NONE included, clears both the flag and the state.
TEST(Lift, LeavingAnEndEndsTheRideOnlyWhenNotRidingAwayFromIt) {
    struct Case {
        bool goingUp;
        LiftState state;
        bool ends;
    };
    const Case cases[] = {
        {true, LiftState::UP, false},    {true, LiftState::DOWN, true}, {true, LiftState::NONE, true},
        {false, LiftState::DOWN, false}, {false, LiftState::UP, true},  {false, LiftState::NONE, true},
    };
    for (const Case& c : cases) {
        // A fresh world for each case, so no ride state carries over from the one before.
        World w;
        Character me(w);
        auto* trigger = w.CreateObject("LiftEnd")->AddComponent<LiftTrigger>();
        trigger->goingUp = c.goingUp;
        me.controller->onLift = true;
        me.controller->liftState = c.state;
        // Called by hand, so the outcome depends on the flag and state set above and not on
        // colliders really overlapping.
        trigger->OnTriggerExit(*me.body);
        EXPECT_EQ(!me.controller->onLift, c.ends) << c.goingUp << " " << static_cast<int>(c.state);
        // For example, leaving a goingUp end while DOWN must give NONE, while leaving it while UP
        // must keep UP.
        EXPECT_EQ(me.controller->liftState, c.ends ? LiftState::NONE : c.state);
    }
}

TEST(SurfaceEffects, TheScrollGrowsWithTimeAndGoesOnFromWhereItStopped) {
    World w;
    auto* go = w.CreateObject("River");
    auto* r = go->AddComponent<MeshRenderer>();
    r->material = std::make_shared<Material>("Water");
    auto* uv = go->AddComponent<UVTileAnimation>();
    uv->uvAnimationRate = {0.5f, 0.0f};
    // Holds before any frame has run: the renderer is already found when the component is added,
    // so it has to be on the object first.
    EXPECT_EQ(uv->myRenderer, r);
    w.Run(5.0f);
    // 0.5 a second over 5 s gives 2.5.
    EXPECT_NEAR(uv->uvOffset.x, 2.5f, 1e-3f);  // never wrapped into [0, 1)
    EXPECT_NEAR(r->textureOffset().x, 2.5f, 1e-3f);
    EXPECT_EQ(r->material->mainTextureOffset, Vec2(0.0f));  // the shared material keeps still

    uv->SetEnabled(false);
    w.Run(1.0f);
    EXPECT_NEAR(uv->uvOffset.x, 2.5f, 1e-3f);
    uv->SetEnabled(true);
    w.Run(1.0f);
    // One more enabled second adds 0.5 to 2.5. Had the disabled second counted too, this would be
    // 3.5.
    EXPECT_NEAR(uv->uvOffset.x, 3.0f, 1e-3f);
}

TEST(SurfaceEffects, AMaskDrawsAfterTheTransparentSurfacesWithoutMovingOthers) {
    World w;
    // Held here as well as by the renderer, so the original can still be examined after the mask
    // has done its work.
    auto shared = std::make_shared<Material>("Glass", ShaderKind::Transparent);
    auto* mask = w.CreateObject("Mask");
    auto* r = mask->AddComponent<MeshRenderer>();
    r->material = shared;
    mask->AddComponent<MaskObject>();
    w.Step(DT);
    // The renderer's material has the mask's queue while the shared one keeps the transparent
    // queue, so the two must be separate materials by now. Changing the shared one in place would
    // reorder everything else drawn with it.
    EXPECT_EQ(r->material->renderQueue, MaskObject::MASK_RENDER_QUEUE);
    EXPECT_EQ(shared->EffectiveRenderQueue(), Material::QUEUE_TRANSPARENT);
}
