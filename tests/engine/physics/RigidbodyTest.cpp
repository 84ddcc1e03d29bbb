#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/physics/PhysicsFixture.h"

using namespace bf;
using namespace bf::test;

namespace {
void ExpectNear(const Vec3& a, const Vec3& b, float eps, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, eps) << what;
    EXPECT_NEAR(a.y, b.y, eps) << what;
    EXPECT_NEAR(a.z, b.z, eps) << what;
}
}  // namespace

TEST(Rigidbody, ForceModesChangeTheVelocityAsTheirUnitsSay) {
    struct Case {
        ForceMode mode;
        const char* name;
        Vec3 expected;  // velocity after one step, mass 4, push (0, 0, -20)
    };
    for (const Case& k : {Case{ForceMode::Force, "force", Vec3(0, 0, -20.0f / 4 / 60)},
                          Case{ForceMode::Acceleration, "acceleration", Vec3(0, 0, -20.0f / 60)},
                          Case{ForceMode::Impulse, "impulse", Vec3(0, 0, -20.0f / 4)},
                          Case{ForceMode::VelocityChange, "velocity change", Vec3(0, 0, -20.0f)}}) {
        Scene s;
        GameObject* ball = s.Ball("ball", Vec3(0));
        Rigidbody* rb = Scene::Body(ball);
        rb->SetUseGravity(false);
        rb->SetMass(4.0f);
        s.Frames(1);
        rb->AddForce(Vec3(0, 0, -20), k.mode);
        s.Frames(1);
        ExpectNear(rb->velocity(), k.expected, 1e-4f, k.name);
        // A force lasts one step only; the others change the velocity once.
        s.Frames(1);
        ExpectNear(rb->velocity(), k.expected, 1e-4f, k.name);
    }
}

TEST(Rigidbody, ImpulseBeforeTheBodyIsInTheWorldIsKept) {
    Scene s;
    GameObject* ball = s.w.CreateObject("ball");
    ball->SetActive(false);
    ball->AddComponent<SphereCollider>();
    Rigidbody* rb = ball->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetMass(2.0f);
    rb->AddForce(Vec3(0, 0, -2000), ForceMode::Impulse);
    ball->SetActive(true);
    s.Frames(1);
    ExpectNear(rb->velocity(), Vec3(0, 0, -1000), 1e-3f, "impulse");
}

class FastBall : public ::testing::TestWithParam<CollisionDetectionMode> {};

TEST_P(FastBall, StopsAtAThinWallOnlyWhenContinuous) {
    Scene s;
    GameObject* wall = s.Box("wall", Vec3(0, 0, 5), Vec3(4, 4, 0.2f));
    GameObject* ball = s.Ball("ball", Vec3(0), 0.1f);
    Rigidbody* rb = Scene::Body(ball);
    rb->SetUseGravity(false);
    rb->SetCollisionDetectionMode(GetParam());
    rb->SetVelocity(Vec3(0, 0, 240));  // 4 m a step
    Recorder* rw = Scene::Rec(wall);
    s.Frames(4);
    bool continuous = GetParam() != CollisionDetectionMode::Discrete;
    if (continuous) {
        EXPECT_LT(ball->transform()->position().z, 5.0f);
        EXPECT_EQ(rw->Count("CollisionEnter:ball"), 1);
    } else {
        EXPECT_GT(ball->transform()->position().z, 10.0f);
        EXPECT_TRUE(rw->events.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Rigidbody, FastBall,
                         ::testing::Values(CollisionDetectionMode::Discrete,
                                           CollisionDetectionMode::Continuous,
                                           CollisionDetectionMode::ContinuousDynamic),
                         [](const auto& info) {
                             switch (info.param) {
                                 case CollisionDetectionMode::Discrete:
                                     return std::string("Discrete");
                                 case CollisionDetectionMode::Continuous:
                                     return std::string("Continuous");
                                 case CollisionDetectionMode::ContinuousDynamic:
                                     return std::string("ContinuousDynamic");
                             }
                             return std::string();
                         });

// How fast a body buried in another is pushed out, measured on its position: deep overlaps are
// resolved without adding velocity.
TEST(Rigidbody, DepenetrationIsNoFasterThanTheLimit) {
    struct Case {
        float limit;
        float minSpeed;
        float maxSpeed;
    };
    for (const Case& k : {Case{Rigidbody::UNLIMITED, 3.0f, 1e9f}, Case{1.0f, 0.5f, 1.05f}}) {
        Scene s;
        s.Box("floor", Vec3(0, -0.5f, 0), Vec3(10, 1, 10));
        // Half a metre deep in the floor.
        GameObject* ball = s.Ball("ball", Vec3(0, 0.0f, 0));
        Rigidbody* rb = Scene::Body(ball);
        rb->SetUseGravity(false);
        rb->SetMaxDepenetrationVelocity(k.limit);
        float fastest = 0.0f;
        for (int i = 0; i < 30; ++i) {
            float y = ball->transform()->position().y;
            s.Frames(1);
            fastest = std::max(fastest, (ball->transform()->position().y - y) / DT);
        }
        EXPECT_GE(fastest, k.minSpeed) << k.limit;
        EXPECT_LE(fastest, k.maxSpeed) << k.limit;
        EXPECT_GT(ball->transform()->position().y, 0.3f) << k.limit;  // out, or nearly, either way
    }
}

TEST(Rigidbody, ConstraintsFreezeWorldAxes) {
    Scene s;
    GameObject* ball = s.Ball("ball", Vec3(0, 5, 0));
    Rigidbody* rb = Scene::Body(ball);
    rb->SetConstraints(RigidbodyConstraints::FREEZE_POSITION_Y | RigidbodyConstraints::FREEZE_ROTATION);
    rb->SetVelocity(Vec3(1, 3, 0));
    rb->AddTorque(Vec3(0, 50, 0), ForceMode::Impulse);
    s.Run(1.0f);
    Vec3 p = ball->transform()->position();
    EXPECT_NEAR(p.y, 5.0f, 1e-4f);  // neither falls nor rises
    EXPECT_NEAR(p.x, 1.0f, 0.02f);
    ExpectNear(rb->angularVelocity(), Vec3(0), 1e-5f, "spin");
    EXPECT_NEAR(std::abs(ball->transform()->rotation().w), 1.0f, 1e-5f);

    // Lifted: the body falls again, and turns.
    rb->SetConstraints(RigidbodyConstraints::NONE);
    rb->AddTorque(Vec3(0, 1, 0), ForceMode::VelocityChange);
    s.Run(0.5f);
    EXPECT_LT(ball->transform()->position().y, 4.0f);
    EXPECT_GT(rb->angularVelocity().y, 0.5f);
}

TEST(Rigidbody, GameCodeMovesBodiesThroughTheirTransform) {
    Scene s;
    GameObject* crate = s.Ball("crate", Vec3(0), 0.5f, true);
    GameObject* ball = s.Ball("ball", Vec3(10, 0, 0));
    Rigidbody* kin = Scene::Body(crate);
    Rigidbody* dyn = Scene::Body(ball);
    dyn->SetUseGravity(false);
    dyn->SetVelocity(Vec3(0, 0, 1));
    s.Frames(1);

    // A kinematic body moved by its transform reports the speed of the move.
    crate->transform()->SetPosition(Vec3(0.1f, 0, 0));
    s.Frames(1);
    ExpectNear(kin->velocity(), Vec3(6, 0, 0), 1e-3f, "kinematic move");
    s.Frames(1);
    ExpectNear(kin->velocity(), Vec3(0), 1e-4f, "kinematic at rest");
    // Teleported, it does not.
    kin->SetPosition(Vec3(5, 0, 0));
    s.Frames(1);
    ExpectNear(kin->velocity(), Vec3(0), 1e-4f, "kinematic teleport");
    ExpectNear(crate->transform()->position(), Vec3(5, 0, 0), 1e-5f, "kinematic pose");

    // A dynamic body moved by its transform jumps there and goes on as it went.
    ball->transform()->SetPosition(Vec3(20, 0, 0));
    s.Frames(1);
    ExpectNear(ball->transform()->position(), Vec3(20, 0, 1.0f / 60), 1e-4f, "dynamic jump");
    ExpectNear(dyn->velocity(), Vec3(0, 0, 1), 1e-4f, "dynamic velocity");
}

TEST(Rigidbody, CollidersOfChildrenMakeOneBodyWithTheirCentreOfMass) {
    Scene s;
    s.Box("floor", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
    // A dumbbell: two equal balls on children, 2 m apart.
    GameObject* bell = s.w.CreateObject("bell");
    bell->transform()->SetPosition(Vec3(0, 3, 0));
    for (float x : {-1.0f, 1.0f}) {
        GameObject* end = s.w.CreateObject("end", bell->transform());
        end->transform()->SetLocalPosition(Vec3(x + 1.0f, 0, 0));
        end->AddComponent<SphereCollider>()->SetRadius(0.5f);
    }
    Rigidbody* rb = bell->AddComponent<Rigidbody>();
    s.Frames(1);
    ExpectNear(rb->worldCenterOfMass(), Vec3(1, 3 - 9.81f / 3600, 0), 1e-3f, "centre of mass");
    s.Run(2.0f);
    // It lands on both balls, level, and its children ride along.
    std::vector<Transform*> ends = bell->transform()->children();
    EXPECT_NEAR(ends[0]->position().y, 0.5f, 0.03f);
    EXPECT_NEAR(ends[1]->position().y, 0.5f, 0.03f);
    EXPECT_NEAR(bell->transform()->position().x, 0.0f, 0.01f);
}

TEST(Rigidbody, TurnedChildColliderKeepsItsPlaceOnTheBody) {
    Scene s;
    s.Box("floor", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
    GameObject* cart = s.w.CreateObject("cart");
    cart->transform()->SetPosition(Vec3(0, 2, 0));
    cart->transform()->SetEulerAngles(Vec3(0, 30, 0));
    GameObject* plank = s.Box("plank", Vec3(0), Vec3(2, 0.5f, 0.5f), false, cart->transform());
    plank->transform()->SetLocalPosition(Vec3(1, 0, 0));
    plank->transform()->SetLocalEulerAngles(Vec3(0, 90, 0));
    Rigidbody* rb = cart->AddComponent<Rigidbody>();
    s.Run(4.0f);
    // Resting flat on the floor, turned as it was built; the plank still 1 m to the cart's right.
    EXPECT_NEAR(plank->transform()->position().y, 0.25f, 0.02f);
    Vec3 euler = cart->transform()->eulerAngles();
    EXPECT_NEAR(euler.y, 30.0f, 0.5f);
    EXPECT_NEAR(glm::length(plank->transform()->position() - cart->transform()->position()), 1.0f, 1e-3f);
    EXPECT_NEAR(rb->worldCenterOfMass().x, plank->transform()->position().x, 1e-3f);
    EXPECT_TRUE(rb->IsSleeping());
}

// A body at rest falls asleep half a second after it stopped, not sooner: a pile of bones beside
// a digging helper stops costing the solver soon after it settles.
TEST(Rigidbody, ABodyAtRestSleepsHalfASecondAfterItStopped) {
    Scene s;
    s.Box("floor", Vec3(0, -0.5f, 0), Vec3(10, 1, 10));
    Rigidbody* ball = Scene::Body(s.Ball("ball", Vec3(0, 0.5f, 0)));
    s.Run(0.4f);
    EXPECT_FALSE(ball->IsSleeping());
    s.Run(0.3f);
    EXPECT_TRUE(ball->IsSleeping());
    // A push wakes it, and it rests the full half second again before sleeping.
    ball->AddForce(Vec3(0, 0, 0.2f), ForceMode::VelocityChange);
    s.Run(0.4f);
    EXPECT_FALSE(ball->IsSleeping());
}

// Whenever the ground goes, the body on it falls: also in the step in which it was about to
// fall asleep (Bullet still counts it as awake then, so it was not woken and hung in the air).
TEST(Rigidbody, ABodyComingToRestFallsWhenTheGroundGoesAtAnyMoment) {
    for (int frames = 24; frames <= 40; ++frames) {
        for (bool turnedTrigger : {false, true}) {
            Scene s;
            GameObject* floor = s.Box("floor", Vec3(0, -0.5f, 0), Vec3(10, 1, 10));
            GameObject* ball = s.Ball("ball", Vec3(0, 0.5f, 0));
            s.Frames(frames);
            if (turnedTrigger)
                floor->GetComponent<Collider>()->SetIsTrigger(true);
            else
                floor->SetActive(false);
            s.Run(1.0f);
            EXPECT_LT(ball->transform()->position().y, -1.0f)
                << "ground " << (turnedTrigger ? "turned trigger" : "switched off") << " after " << frames
                << " frames at rest";
        }
    }
}
