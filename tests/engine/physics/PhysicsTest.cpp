#include <gtest/gtest.h>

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
