#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/physics/PhysicsFixture.h"

using namespace bf;
using namespace bf::test;

TEST(Physics, FallingBallComesToRestOnTheGroundWithOneEnterOnEachSide) {
    Scene s;
    GameObject* ground = s.Box("ground", Vec3(0, -0.5f, 0), Vec3(10, 1, 10));
    GameObject* ball = s.Ball("ball", Vec3(0, 3, 0));
    Recorder* rg = Scene::Rec(ground);
    Recorder* rb = Scene::Rec(ball);
    s.Run(3.0f);
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.03f);
    EXPECT_EQ(rg->events, std::vector<std::string>{"CollisionEnter:ball"});
    EXPECT_EQ(rb->events, std::vector<std::string>{"CollisionEnter:ground"});

    // Seen from the ball: the ground pushes up, the ground comes at it from below.
    const Collision& c = rb->collisions.front();
    EXPECT_EQ(c.gameObject, ground);
    EXPECT_EQ(c.rigidbody, nullptr);
    ASSERT_FALSE(c.contacts.empty());
    EXPECT_GT(c.contacts.front().normal.y, 0.9f);
    EXPECT_NEAR(c.contacts.front().point.y, 0.0f, 0.1f);
    // Fell 2.5 m: about 7 m/s at impact.
    EXPECT_NEAR(c.relativeVelocity.y, 7.0f, 0.4f);
    EXPECT_EQ(rg->collisions.front().gameObject, ball);
    EXPECT_NEAR(rg->collisions.front().relativeVelocity.y, -7.0f, 0.4f);
    EXPECT_TRUE(ball->GetComponent<Rigidbody>()->IsSleeping());
}

TEST(Physics, FixedStepsFollowTheFrameTime) {
    struct Case {
        float frame;
        int frames;
        uint64_t steps;
    };
    for (Case k : {Case{1.0f / 60, 60, 60}, Case{1.0f / 30, 30, 60}, Case{1.0f / 120, 120, 60},
                   Case{0.5f, 4, 4 * Physics::MAX_STEPS_PER_FRAME}}) {
        Scene s;
        for (int i = 0; i < k.frames; ++i) s.w.Step(k.frame);
        EXPECT_EQ(s.physics.stepCount(), k.steps) << "frame " << k.frame;
    }
}

TEST(Physics, GravityPullsDownAlongMinusY) {
    Scene s;
    GameObject* ball = s.Ball("ball", Vec3(0, 10, 0));
    s.Run(1.0f);
    // Semi-implicit Euler over 60 steps: a touch more than g t^2 / 2.
    EXPECT_NEAR(ball->transform()->position().y, 10.0f - 0.5f * 9.81f, 0.1f);
    EXPECT_NEAR(ball->GetComponent<Rigidbody>()->velocity().y, -9.81f, 0.01f);
}

TEST(Physics, AWalkerPushedIntoAWallInTheAirSlidesDownItOnlyWhenTheWallHasNoFriction) {
    struct Case {
        float friction;
        bool reachesTheGround;
    };
    for (Case k : {Case{Collider::DEFAULT_FRICTION, false}, Case{0.0f, true}}) {
        Scene s;
        s.Box("ground", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
        GameObject* wall = s.Box("wall", Vec3(0, 0.6f, 1.15f), Vec3(4, 1.2f, 0.3f));
        wall->GetComponent<BoxCollider>()->SetFriction(k.friction);
        GameObject* walker = s.Walker("walker", Vec3(0, 0.6f, 0));
        Rigidbody* rb = Scene::Body(walker);
        // Pushed at the wall every frame the way a character is steered, keeping its fall.
        for (int i = 0; i < 120; ++i) {
            rb->SetVelocity(Vec3(0, rb->velocity().y, 6.0f));
            s.w.Step(DT);
        }
        const Vec3 at = walker->transform()->position();
        EXPECT_LT(at.z, 0.62f) << "the wall holds it off, its face a radius away";
        if (k.reachesTheGround)
            EXPECT_NEAR(at.y, 0.0f, 0.05f) << "friction " << k.friction;
        else
            EXPECT_GT(at.y, 0.3f) << "friction " << k.friction << ": held up by rubbing on the wall";
    }
}

// A block of a dig site's layer sits two levels down: site -> layer -> block, a second block
// beside it that nothing touches, and a lift standing apart. Each case changes something over
// or on the first block between frames; from the next step the physics world has the block
// where (and as) the scene has it, and the untouched block stays put.
struct StaticChange {
    const char* name;
    std::function<void(GameObject* site, GameObject* layer, GameObject* block, GameObject* lift, Scene& s)> change;
    float x;           // where a ray straight down now meets the block (its top at y = 0.5)
    bool onOldLayer;   // still on the layer it was built on
};

class StaticColliderFollows : public ::testing::TestWithParam<StaticChange> {};

TEST_P(StaticColliderFollows, EveryChangeOverOrOnIt) {
    Scene s;
    GameObject* site = s.w.CreateObject("site");
    GameObject* layer = s.w.CreateObject("layer", site->transform());
    GameObject* block = s.Box("block", Vec3(0, 0, 0), Vec3(1), false, layer->transform());
    GameObject* other = s.Box("other", Vec3(-3, 0, 0), Vec3(1), false, layer->transform());
    GameObject* lift = s.w.CreateObject("lift");
    lift->transform()->SetPosition(Vec3(6, 0, 0));
    s.Frames(2);
    GetParam().change(site, layer, block, lift, s);
    s.Frames(1);

    auto hitAt = [&](float x, uint32_t mask) -> GameObject* {
        auto hit = s.physics.Raycast(Vec3(x, 10, 0), Vec3(0, -1, 0), 20.0f, mask);
        return hit ? hit->collider->gameObject() : nullptr;
    };
    const uint32_t oldLayer = Layers::Bit(0);
    EXPECT_EQ(hitAt(GetParam().x, Layers::ALL), block);
    EXPECT_EQ(hitAt(GetParam().x, oldLayer) == block, GetParam().onOldLayer);
    if (GetParam().x != 0.0f) {
        EXPECT_EQ(hitAt(0.0f, Layers::ALL), nullptr);
    }
    auto hitOther = s.physics.Raycast(Vec3(-3, 10, 0), Vec3(0, -1, 0), 20.0f);
    ASSERT_TRUE(hitOther);
    EXPECT_EQ(hitOther->collider->gameObject(), other);
    EXPECT_NEAR(hitOther->point.y, 0.5f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Physics, StaticColliderFollows,
    ::testing::Values(
        StaticChange{"ItMovesItself",
                     [](GameObject*, GameObject*, GameObject* b, GameObject*, Scene&) {
                         b->transform()->SetLocalPosition(Vec3(2, 0, 0));
                     },
                     2.0f, true},
        StaticChange{"ItsLayerObjectMovesOnlyIt",
                     // The parent moves, and its untouched child is moved back by hand: both
                     // of the parent's stamps change, the other block ends where it was.
                     [](GameObject*, GameObject* l, GameObject*, GameObject*, Scene&) {
                         l->transform()->SetLocalPosition(Vec3(2, 0, 0));
                         l->transform()->Find("other")->SetLocalPosition(Vec3(-5, 0, 0));
                     },
                     2.0f, true},
        StaticChange{"TheSiteAboveMovesThenComesBackButForIt",
                     [](GameObject* site, GameObject*, GameObject* b, GameObject*, Scene& s) {
                         site->transform()->SetPosition(Vec3(0, 0, 4));
                         s.Frames(1);
                         site->transform()->SetPosition(Vec3(0, 0, 0));
                         b->transform()->SetLocalPosition(Vec3(1.5f, 0, 0));
                     },
                     1.5f, true},
        StaticChange{"ItIsMovedUnderTheLift",
                     [](GameObject*, GameObject*, GameObject* b, GameObject* lift, Scene&) {
                         b->transform()->SetParent(lift->transform(), false);
                     },
                     6.0f, true},
        StaticChange{"ItIsMovedUnderTheLiftAndItsOldLayerGoesThenTheLiftMoves",
                     [](GameObject*, GameObject* l, GameObject* b, GameObject* lift, Scene& s) {
                         GameObject* o = l->transform()->Find("other")->gameObject();
                         o->transform()->SetParent(nullptr);
                         b->transform()->SetParent(lift->transform(), false);
                         s.w.Destroy(l);
                         s.Frames(1);
                         lift->transform()->SetPosition(Vec3(4, 0, 0));
                     },
                     4.0f, true},
        StaticChange{"ItsLayerChanges",
                     [](GameObject*, GameObject*, GameObject* b, GameObject*, Scene&) { b->SetLayer(3); },
                     0.0f, false}),
    [](const ::testing::TestParamInfo<StaticChange>& i) { return std::string(i.param.name); });

// A volume under a parent that nobody heard: a handler arriving on it is heard from the next
// step, as on a volume of its own.
TEST(Physics, AVolumeUnderAParentIsHeardOnceAHandlerArrives) {
    Scene s;
    s.Box("floor", Vec3(0, -0.5f, 0), Vec3(10, 1, 10));
    GameObject* gate = s.w.CreateObject("gate");
    GameObject* volume = s.w.CreateObject("volume", gate->transform());
    volume->transform()->SetPosition(Vec3(0, 1, 0));
    auto* box = volume->AddComponent<BoxCollider>();
    box->SetSize(Vec3(4));
    box->SetIsTrigger(true);
    GameObject* ball = s.w.CreateObject("ball");  // no handler of its own either
    ball->transform()->SetPosition(Vec3(0, 0.5f, 0));
    ball->AddComponent<SphereCollider>()->SetRadius(0.5f);
    ball->AddComponent<Rigidbody>();
    s.Run(1.0f);
    EXPECT_EQ(s.physics.triggerPairCount(), 0u);
    Recorder* rv = Scene::Rec(volume);
    s.Frames(3);
    ASSERT_FALSE(rv->events.empty());
    EXPECT_EQ(rv->events.front(), "TriggerEnter:ball");
}
