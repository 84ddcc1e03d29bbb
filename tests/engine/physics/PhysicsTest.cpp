#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

using namespace bf;

namespace {
constexpr float DT = 1.0f / 60;

// Writes every physics event it gets as "Kind:other" (the other collider's object name).
struct Recorder : Component {
    std::vector<std::string> events;
    std::vector<Collision> collisions;
    void OnTriggerEnter(Collider& o) override { events.push_back("TriggerEnter:" + o.gameObject()->name); }
    void OnTriggerStay(Collider& o) override { events.push_back("TriggerStay:" + o.gameObject()->name); }
    void OnTriggerExit(Collider& o) override { events.push_back("TriggerExit:" + o.gameObject()->name); }
    void OnCollisionEnter(const Collision& c) override {
        events.push_back("CollisionEnter:" + c.collider->gameObject()->name);
        collisions.push_back(c);
    }
    void OnCollisionExit(const Collision& c) override {
        events.push_back("CollisionExit:" + c.collider->gameObject()->name);
    }
    int Count(const std::string& e) const {
        return static_cast<int>(std::count(events.begin(), events.end(), e));
    }
    // The events with the stays left out.
    std::vector<std::string> Changes() const {
        std::vector<std::string> out;
        for (auto& e : events)
            if (e.rfind("TriggerStay", 0) != 0) out.push_back(e);
        return out;
    }
};

struct Scene {
    World w;
    Physics& physics = w.Get<Physics>();

    GameObject* Box(const std::string& name, const Vec3& pos, const Vec3& size, bool trigger = false) {
        GameObject* go = w.CreateObject(name);
        go->transform()->SetPosition(pos);
        auto* c = go->AddComponent<BoxCollider>();
        c->SetSize(size);
        c->SetIsTrigger(trigger);
        return go;
    }
    GameObject* Ball(const std::string& name, const Vec3& pos, float radius = 0.5f, bool kinematic = false) {
        GameObject* go = w.CreateObject(name);
        go->transform()->SetPosition(pos);
        go->AddComponent<SphereCollider>()->SetRadius(radius);
        go->AddComponent<Rigidbody>()->SetKinematic(kinematic);
        return go;
    }
    static Recorder* Rec(GameObject* go) {
        if (auto* r = go->GetComponent<Recorder>()) return r;
        return go->AddComponent<Recorder>();
    }
    void Run(float seconds) { w.Run(seconds, DT); }
};
}  // namespace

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
