#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsFixture.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"

using namespace bf;
using namespace bf::test;

namespace {

// Drives a body the way the game's characters walk: horizontal velocity set every frame,
// the vertical one left to gravity.
struct Walk : Component {
    Vec3 direction{1, 0, 0};
    float speed = 5.0f;
    void Update() override {
        Rigidbody* rb = GetComponent<Rigidbody>();
        Vec3 v = rb->velocity();
        rb->SetVelocity(Vec3(direction.x * speed, v.y, direction.z * speed));
    }
};

// A block that gives way when a body runs into it, as the pit's dirt does: its collider turns
// into a trigger in its own collision handler.
struct GiveWay : Component {
    int hits = 0;
    void OnCollisionEnter(const Collision&) override {
        ++hits;
        GetComponent<Collider>()->SetIsTrigger(true);
    }
};

// Moves its object along x by a fixed amount every frame (game code moving a transform).
struct Slide : Component {
    float perFrame = 0.05f;
    void Update() override { transform()->Translate(Vec3(perFrame, 0, 0)); }
};

// Stays of `other` only between its enter and its exit, and at least one of them.
void ExpectEnterStaysExit(const Recorder* r, const std::string& other) {
    std::vector<std::string> expected{"TriggerEnter:" + other, "TriggerExit:" + other};
    EXPECT_EQ(r->Changes(), expected);
    ASSERT_GE(r->events.size(), 3u);
    EXPECT_EQ(r->events.front(), "TriggerEnter:" + other);
    EXPECT_EQ(r->events.back(), "TriggerExit:" + other);
    for (size_t i = 1; i + 1 < r->events.size(); ++i) EXPECT_EQ(r->events[i], "TriggerStay:" + other);
}

}  // namespace

// ---------------------------------------------------------------- solid contacts

class WalkAcrossBoxes : public ::testing::TestWithParam<float> {};

TEST_P(WalkAcrossBoxes, OneEnterPerBoxOnBothSides) {
    Scene s;
    constexpr int BOXES = 10;
    std::vector<GameObject*> boxes;
    for (int i = 0; i < BOXES; ++i)
        boxes.push_back(s.Box("box" + std::to_string(i), Vec3(static_cast<float>(i), -0.5f, 0), Vec3(1)));
    GameObject* walker = s.Walker("walker", Vec3(0, 0, 0));
    s.Run(0.5f);  // settles on the first box
    Recorder* rw = Scene::Rec(walker);
    std::vector<Recorder*> rb;
    for (GameObject* b : boxes) rb.push_back(Scene::Rec(b));
    rw->Clear();
    walker->AddComponent<Walk>()->speed = GetParam();
    // Stops on the last box (it moves up to 0.83 m a frame at the highest speed).
    for (int i = 0; i < 2000 && walker->transform()->position().x < BOXES - 1.4f; ++i) s.Frames(1);
    walker->GetComponent<Walk>()->SetEnabled(false);
    Scene::Body(walker)->SetVelocity(Vec3(0));
    s.Run(0.5f);

    // It walked the whole row on top of it, never dipping into a seam.
    EXPECT_GT(walker->transform()->position().x, BOXES - 1.4f);
    EXPECT_NEAR(walker->transform()->position().y, 0.0f, 0.05f);
    std::vector<std::string> enters;
    for (auto& e : rw->events)
        if (e.rfind("CollisionEnter", 0) == 0) enters.push_back(e);
    std::vector<std::string> expected;
    for (int i = 1; i < BOXES; ++i) expected.push_back("CollisionEnter:box" + std::to_string(i));
    EXPECT_EQ(enters, expected);
    for (int i = 1; i < BOXES; ++i)
        EXPECT_EQ(rb[static_cast<size_t>(i)]->Count("CollisionEnter:walker"), 1) << i;
}

INSTANTIATE_TEST_SUITE_P(Physics, WalkAcrossBoxes, ::testing::Values(2.0f, 8.0f, 30.0f, 50.0f),
                         [](const auto& info) {
                             return "Speed" + std::to_string(static_cast<int>(info.param));
                         });

TEST(Physics, BlocksThatGiveWayAreEachHitOnceAndLetTheWalkerThrough) {
    Scene s;
    s.Box("ground", Vec3(0, -0.5f, 0), Vec3(40, 1, 4));
    std::vector<GiveWay*> blocks;
    for (int i = 0; i < 6; ++i) {
        GameObject* b =
            s.Box("block" + std::to_string(i), Vec3(2.0f + 1.0f * static_cast<float>(i), 0.5f, 0), Vec3(1));
        blocks.push_back(b->AddComponent<GiveWay>());
    }
    GameObject* walker = s.Walker("walker", Vec3(0, 0, 0));
    Recorder* rw = Scene::Rec(walker);
    walker->AddComponent<Walk>()->speed = 6.0f;
    s.Run(3.0f);

    EXPECT_GT(walker->transform()->position().x, 12.0f);
    for (size_t i = 0; i < blocks.size(); ++i) {
        std::string name = "block" + std::to_string(i);
        EXPECT_EQ(blocks[i]->hits, 1) << name;
        // The solid contact ends with the switch and the walker goes on through the volume.
        EXPECT_EQ(rw->Count("CollisionEnter:" + name), 1);
        EXPECT_EQ(rw->Count("CollisionExit:" + name), 1);
        EXPECT_EQ(rw->Count("TriggerEnter:" + name), 1);
        EXPECT_EQ(rw->Count("TriggerExit:" + name), 1);
    }
}

TEST(Physics, ContactReportsTheOtherSideAndItsBody) {
    Scene s;
    GameObject* ground = s.Box("ground", Vec3(0, -0.5f, 0), Vec3(10, 1, 10));
    GameObject* digger = s.w.CreateObject("digger");
    digger->transform()->SetPosition(Vec3(0, 2, 0));
    digger->AddComponent<Rigidbody>();
    GameObject* feet = s.w.CreateObject("feet", digger->transform());
    feet->transform()->SetLocalPosition(Vec3(0, 0.5f, 0));
    feet->AddComponent<SphereCollider>()->SetRadius(0.5f);
    Recorder* rg = Scene::Rec(ground);
    Recorder* rd = Scene::Rec(digger);
    Recorder* rf = Scene::Rec(feet);
    s.Run(2.0f);

    // Both the collider's own object and its body's object hear of the contact, once each.
    EXPECT_EQ(rd->events, std::vector<std::string>{"CollisionEnter:ground"});
    EXPECT_EQ(rf->events, std::vector<std::string>{"CollisionEnter:ground"});
    ASSERT_EQ(rg->collisions.size(), 1u);
    const Collision& seenByGround = rg->collisions.front();
    EXPECT_EQ(seenByGround.collider->gameObject(), feet);
    EXPECT_EQ(seenByGround.rigidbody, digger->GetComponent<Rigidbody>());
    EXPECT_EQ(seenByGround.gameObject, digger);
    EXPECT_EQ(seenByGround.transform(), digger->transform());
    ASSERT_FALSE(seenByGround.contacts.empty());
    EXPECT_LT(seenByGround.contacts.front().normal.y, -0.9f);  // the digger pushes the ground down
    EXPECT_EQ(seenByGround.contacts.front().thisCollider->gameObject(), ground);
}

TEST(Physics, KinematicBodyMovedByATweenPushesARestingBall) {
    Scene s;
    s.Box("ground", Vec3(0, -0.5f, 0), Vec3(20, 1, 4));
    GameObject* ball = s.Ball("ball", Vec3(0, 0.5f, 0));
    GameObject* pusher = s.w.CreateObject("pusher");
    pusher->transform()->SetPosition(Vec3(-3, 0.5f, 0));
    pusher->AddComponent<BoxCollider>()->SetSize(Vec3(1, 1, 3));
    pusher->AddComponent<Rigidbody>()->SetKinematic(true);
    s.Run(0.5f);
    Recorder* rb = Scene::Rec(ball);
    DOMove(pusher->transform(), Vec3(3, 0.5f, 0), 2.0f).SetEase(Ease::Linear);
    s.Run(2.5f);

    EXPECT_NEAR(pusher->transform()->position().x, 3.0f, 1e-4f);
    // The ball was pushed ahead of the box and its pose written back to its transform.
    EXPECT_GT(ball->transform()->position().x, 3.4f);
    ASSERT_EQ(rb->Count("CollisionEnter:pusher"), 1);
    auto hit = std::find_if(rb->collisions.begin(), rb->collisions.end(),
                            [pusher](const Collision& c) { return c.gameObject == pusher; });
    EXPECT_NEAR(hit->relativeVelocity.x, 3.0f, 0.1f);  // the pusher came at 3 m/s
}

// ---------------------------------------------------------------- triggers

struct TriggerCase {
    std::string name;
    // Builds the mover at x = -2 and sets it moving along +x through a unit volume at the
    // origin; returns it. `volumeIsTrigger` tells whether the volume or the mover is the trigger.
    std::function<GameObject*(Scene&)> build;
    bool volumeIsTrigger = true;
};
void PrintTo(const TriggerCase& k, std::ostream* os) {
    *os << k.name;
}

class TriggerPass : public ::testing::TestWithParam<TriggerCase> {};

TEST_P(TriggerPass, EnterStaysAndExitOnBothSides) {
    const TriggerCase& k = GetParam();
    Scene s;
    GameObject* volume = s.Box("volume", Vec3(0, 0, 0), Vec3(1), k.volumeIsTrigger);
    GameObject* mover = k.build(s);
    Recorder* rv = Scene::Rec(volume);
    Recorder* rm = Scene::Rec(mover);
    s.Run(3.0f);

    EXPECT_GT(mover->transform()->position().x, 1.5f);
    ExpectEnterStaysExit(rv, "mover");
    ExpectEnterStaysExit(rm, "volume");
    EXPECT_EQ(rv->events.size(), rm->events.size());
}

INSTANTIATE_TEST_SUITE_P(
    Physics, TriggerPass,
    ::testing::Values(TriggerCase{"DynamicBallWithVelocity",
                                  [](Scene& s) {
                                      GameObject* m = s.Ball("mover", Vec3(-2, 0, 0), 0.25f);
                                      Scene::Body(m)->SetUseGravity(false);
                                      Scene::Body(m)->SetVelocity(Vec3(2, 0, 0));
                                      return m;
                                  }},
                      TriggerCase{"KinematicBallMovedByATween",
                                  [](Scene& s) {
                                      GameObject* m = s.Ball("mover", Vec3(-2, 0, 0), 0.25f, true);
                                      DOMove(m->transform(), Vec3(2, 0, 0), 2.0f).SetEase(Ease::Linear);
                                      return m;
                                  }},
                      TriggerCase{"KinematicBallMovedByItsTransform",
                                  [](Scene& s) {
                                      GameObject* m = s.Ball("mover", Vec3(-2, 0, 0), 0.25f, true);
                                      m->AddComponent<Slide>();
                                      return m;
                                  }},
                      TriggerCase{"KinematicTriggerThroughATrigger",
                                  [](Scene& s) {
                                      GameObject* m = s.Ball("mover", Vec3(-2, 0, 0), 0.25f, true);
                                      m->GetComponent<Collider>()->SetIsTrigger(true);
                                      m->AddComponent<Slide>();
                                      return m;
                                  }},
                      TriggerCase{"TriggerOnTheMoverThroughASolidBox",
                                  [](Scene& s) {
                                      GameObject* m = s.Ball("mover", Vec3(-2, 0, 0), 0.25f);
                                      m->GetComponent<Collider>()->SetIsTrigger(true);
                                      Scene::Body(m)->SetUseGravity(false);
                                      Scene::Body(m)->SetVelocity(Vec3(2, 0, 0));
                                      return m;
                                  },
                                  false}),
    [](const auto& info) { return info.param.name; });

TEST(Physics, BodyAsleepInAVolumeStaysInIt) {
    Scene s;
    s.Box("floor", Vec3(0, -0.5f, 0), Vec3(10, 1, 10));
    GameObject* volume = s.Box("volume", Vec3(0, 1, 0), Vec3(4), true);
    GameObject* ball = s.Ball("ball", Vec3(0, 0.5f, 0));
    s.Run(4.0f);
    ASSERT_TRUE(Scene::Body(ball)->IsSleeping());
    Recorder* rv = Scene::Rec(volume);
    s.Frames(10);
    EXPECT_EQ(rv->Count("TriggerStay:ball"), 10);
    EXPECT_EQ(rv->events.size(), 10u);
}

TEST(Physics, TriggerOnAChildReachesTheChildAndTheBodysObject) {
    Scene s;
    // A digger with a pick-up volume on a child, and a bone lying on the ground.
    s.Box("ground", Vec3(0, -0.5f, 0), Vec3(20, 1, 4));
    GameObject* bone = s.Box("bone", Vec3(2, 0.1f, 0), Vec3(0.4f, 0.2f, 0.4f));
    bone->AddComponent<Rigidbody>();
    GameObject* digger = s.Walker("digger", Vec3(0, 0, 0));
    GameObject* collector = s.Box("collector", Vec3(0, 0.5f, 0), Vec3(1.0f), true, digger->transform());
    collector->tag = "Collector";
    s.Run(0.5f);
    Recorder* rBone = Scene::Rec(bone);
    Recorder* rDigger = Scene::Rec(digger);
    Recorder* rCollector = Scene::Rec(collector);
    digger->AddComponent<Walk>()->speed = 2.0f;
    s.Run(2.0f);

    // The bone is told of the child volume itself (its tag is what pick-ups check).
    ASSERT_GE(rBone->Count("TriggerEnter:collector"), 1);
    EXPECT_EQ(rBone->Count("TriggerEnter:collector"), 1);
    EXPECT_TRUE(rBone->others.front()->CompareTag("Collector"));
    EXPECT_EQ(rCollector->Count("TriggerEnter:bone"), 1);
    EXPECT_EQ(rDigger->Count("TriggerEnter:bone"), 1);
    EXPECT_EQ(rDigger->Count("TriggerExit:bone"), rCollector->Count("TriggerExit:bone"));
}

TEST(Physics, AStaticTriggerOnAChildTellsItsOwnObjectOnlyNotItsParents) {
    Scene s;
    // A gateway object holding a trigger volume on a child without a body, and a digger walking
    // through it.
    s.Box("ground", Vec3(0, -0.5f, 0), Vec3(20, 1, 4));
    GameObject* gate = s.w.CreateObject("gate");
    gate->transform()->SetPosition(Vec3(3, 0, 0));
    GameObject* volume = s.Box("volume", Vec3(3, 0.5f, 0), Vec3(1.0f), true, gate->transform());
    GameObject* digger = s.Walker("digger", Vec3(0, 0, 0));
    s.Run(0.5f);
    Recorder* rGate = Scene::Rec(gate);
    Recorder* rVolume = Scene::Rec(volume);
    Recorder* rDigger = Scene::Rec(digger);
    digger->AddComponent<Walk>()->speed = 2.0f;
    s.Run(3.0f);

    EXPECT_EQ(rVolume->Count("TriggerEnter:digger"), 1);
    EXPECT_EQ(rVolume->Count("TriggerExit:digger"), 1);
    EXPECT_EQ(rDigger->Count("TriggerEnter:volume"), 1);
    EXPECT_TRUE(rGate->events.empty()) << rGate->events.front();
}

// ---------------------------------------------------------------- pairs nobody hears

// Blocks and volumes as plain colliders, with no handler on them: the dig site's dirt, the
// ground, a volume whose handler is elsewhere.
GameObject* Plain(Scene& s, const std::string& name, const Vec3& pos, const Vec3& size, bool trigger) {
    GameObject* go = s.w.CreateObject(name);
    go->transform()->SetPosition(pos);
    auto* c = go->AddComponent<BoxCollider>();
    c->SetSize(size);
    c->SetIsTrigger(trigger);
    return go;
}

TEST(Physics, TriggerPairsAreLookedForOnlyWhereSomeoneHearsThem) {
    Scene s;
    Plain(s, "floor", Vec3(0, -0.5f, 0), Vec3(10, 1, 10), false);
    GameObject* volume = Plain(s, "volume", Vec3(0, 1, 0), Vec3(4), true);
    GameObject* ball = s.w.CreateObject("ball");
    ball->transform()->SetPosition(Vec3(0, 0.5f, 0));
    ball->AddComponent<SphereCollider>()->SetRadius(0.5f);
    ball->AddComponent<Rigidbody>();
    s.Run(1.0f);
    // Nobody on either side hears the ball in the volume: no such pair. The ball still rests
    // on the floor: a solid contact is kept whoever hears it.
    EXPECT_EQ(s.physics.triggerPairCount(), 0u);
    EXPECT_EQ(s.physics.contactPairCount(), 1u);
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.03f);

    // A handler arrives on the volume: from the next step the pair is looked for, and it
    // enters as a new pair would.
    Recorder* rv = Scene::Rec(volume);
    s.Frames(5);
    EXPECT_EQ(s.physics.triggerPairCount(), 1u);
    ASSERT_FALSE(rv->events.empty());
    EXPECT_EQ(rv->events.front(), "TriggerEnter:ball");
    EXPECT_EQ(rv->Count("TriggerStay:ball"), static_cast<int>(rv->events.size()) - 1);
}

TEST(Physics, APickUpVolumeOnABodyIsHeardThroughTheBodysObject) {
    Scene s;
    // A digger whose handler sits on the body's object, its pick-up volume on a plain child;
    // it walks over plain ground through a plain volume.
    Plain(s, "ground", Vec3(0, -0.5f, 0), Vec3(20, 1, 4), false);
    Plain(s, "gate", Vec3(3, 1.5f, 0), Vec3(1, 3, 4), true);
    GameObject* digger = s.Walker("digger", Vec3(0, 0, 0));
    GameObject* collector = s.w.CreateObject("collector", digger->transform());
    collector->transform()->SetLocalPosition(Vec3(0, 0.5f, 0));
    auto* reach = collector->AddComponent<SphereCollider>();
    reach->SetRadius(0.6f);
    reach->SetIsTrigger(true);
    s.Run(0.5f);
    Recorder* rDigger = Scene::Rec(digger);
    digger->AddComponent<Walk>()->speed = 2.0f;
    s.Run(3.0f);
    // The capsule and the pick-up volume each pass the gate, and the volume dipping into the
    // ground is a trigger pair too: all heard through the body's object.
    EXPECT_EQ(rDigger->Count("TriggerEnter:gate"), 2);
    EXPECT_EQ(rDigger->Count("TriggerExit:gate"), 2);
    EXPECT_GT(rDigger->Count("TriggerStay:ground"), 0);
    EXPECT_EQ(s.physics.triggerPairCount(), 1u);
}

// ---------------------------------------------------------------- switches during a contact

struct SwitchCase {
    std::string name;
    // Set-up: returns the two objects (first the one that is switched) after they touch.
    std::function<std::pair<GameObject*, GameObject*>(Scene&)> build;
    std::function<void(GameObject*)> flip;
    // Events after the switch, on the switched side and on the other side, stays left out,
    // over the next second.
    std::vector<std::string> switched;
    std::vector<std::string> other;
};
void PrintTo(const SwitchCase& k, std::ostream* os) {
    *os << k.name;
}

std::pair<GameObject*, GameObject*> BallOnBox(Scene& s) {
    GameObject* box = s.Box("box", Vec3(0, -0.5f, 0), Vec3(4, 1, 4));
    GameObject* ball = s.Ball("ball", Vec3(0, 0.5f, 0));
    s.Run(0.5f);
    return {box, ball};
}

std::pair<GameObject*, GameObject*> BallInVolume(Scene& s) {
    GameObject* volume = s.Box("volume", Vec3(0, 0, 0), Vec3(2), true);
    GameObject* ball = s.Ball("ball", Vec3(0, 0, 0), 0.25f);
    Scene::Body(ball)->SetUseGravity(false);
    s.Run(0.5f);
    return {volume, ball};
}

class SwitchDuringContact : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(SwitchDuringContact, EndsTheOldKindAndStartsTheNew) {
    const SwitchCase& k = GetParam();
    Scene s;
    auto [switched, other] = k.build(s);
    Recorder* rs = Scene::Rec(switched);
    Recorder* ro = Scene::Rec(other);
    k.flip(switched);
    s.Run(1.0f);
    EXPECT_EQ(rs->Changes(), k.switched);
    EXPECT_EQ(ro->Changes(), k.other);
}

INSTANTIATE_TEST_SUITE_P(
    Physics, SwitchDuringContact,
    ::testing::Values(
        // The ball falls through the box once it is a trigger.
        SwitchCase{"SolidBoxTurnedTrigger",
                   BallOnBox,
                   [](GameObject* box) { box->GetComponent<Collider>()->SetIsTrigger(true); },
                   {"CollisionExit:ball", "TriggerEnter:ball", "TriggerExit:ball"},
                   {"CollisionExit:box", "TriggerEnter:box", "TriggerExit:box"}},
        // The ball's own collider switched: the same events, seen from the ball.
        SwitchCase{"BallTurnedTrigger",
                   [](Scene& s) {
                       auto [box, ball] = BallOnBox(s);
                       return std::pair{ball, box};
                   },
                   [](GameObject* ball) { ball->GetComponent<Collider>()->SetIsTrigger(true); },
                   {"CollisionExit:box", "TriggerEnter:box", "TriggerExit:box"},
                   {"CollisionExit:ball", "TriggerEnter:ball", "TriggerExit:ball"}},
        // The ball is pushed out of the volume turned solid, and drifts away.
        SwitchCase{"TriggerTurnedSolid",
                   BallInVolume,
                   [](GameObject* v) { v->GetComponent<Collider>()->SetIsTrigger(false); },
                   {"TriggerExit:ball", "CollisionEnter:ball", "CollisionExit:ball"},
                   {"TriggerExit:volume", "CollisionEnter:volume", "CollisionExit:volume"}},
        SwitchCase{"SwitchedAndBackInOneFrame",
                   BallOnBox,
                   [](GameObject* box) {
                       box->GetComponent<Collider>()->SetIsTrigger(true);
                       box->GetComponent<Collider>()->SetIsTrigger(false);
                   },
                   {},
                   {}},
        // A kinematic body meets static colliders with triggers only: the solid contact ends.
        SwitchCase{"RestingBallMadeKinematic",
                   [](Scene& s) {
                       auto [box, ball] = BallOnBox(s);
                       return std::pair{ball, box};
                   },
                   [](GameObject* ball) { Scene::Body(ball)->SetKinematic(true); },
                   {"CollisionExit:box"},
                   {"CollisionExit:ball"}},
        SwitchCase{"BallInVolumeMadeKinematic",
                   [](Scene& s) {
                       auto [volume, ball] = BallInVolume(s);
                       return std::pair{ball, volume};
                   },
                   [](GameObject* ball) { Scene::Body(ball)->SetKinematic(true); },
                   {},
                   {}}),
    [](const auto& info) { return info.param.name; });

TEST(Physics, BodyMadeKinematicForAFrameTouchesAgainWhenDynamic) {
    Scene s;
    auto [box, ball] = BallOnBox(s);
    Recorder* rb = Scene::Rec(ball);
    Scene::Body(ball)->SetKinematic(true);
    s.Frames(1);
    Scene::Body(ball)->SetKinematic(false);
    s.Run(1.0f);
    EXPECT_EQ(rb->Changes(), (std::vector<std::string>{"CollisionExit:box", "CollisionEnter:box"}));
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.03f);
}

// ---------------------------------------------------------------- leaving the world

TEST(Physics, DeactivatedObjectLeavesTheWorldAndComesBackWhereItWas) {
    Scene s;
    GameObject* volume = s.Box("volume", Vec3(0, 0, 0), Vec3(2), true);
    GameObject* ball = s.Ball("ball", Vec3(0, 0, 0), 0.25f);
    Scene::Body(ball)->SetVelocity(Vec3(0, 0, 0));
    Scene::Body(ball)->SetUseGravity(false);
    s.Run(0.5f);
    Recorder* rv = Scene::Rec(volume);
    Recorder* rb = Scene::Rec(ball);

    ball->SetActive(false);
    s.Run(1.0f);
    // The volume hears that the ball left; the ball, being inactive, hears nothing.
    EXPECT_EQ(rv->events, std::vector<std::string>{"TriggerExit:ball"});
    EXPECT_TRUE(rb->events.empty());
    EXPECT_EQ(s.physics.triggerPairCount(), 0u);

    rv->Clear();
    ball->SetActive(true);
    s.Frames(1);
    EXPECT_EQ(rv->events, std::vector<std::string>{"TriggerEnter:ball"});
    EXPECT_EQ(rb->events, std::vector<std::string>{"TriggerEnter:volume"});

    // The volume itself switched off: the ball is told it left.
    rb->Clear();
    volume->SetActive(false);
    s.Frames(2);
    EXPECT_EQ(rb->events, std::vector<std::string>{"TriggerExit:volume"});
}

TEST(Physics, InactiveBodyNeitherFallsNorTouchesUntilActivated) {
    Scene s;
    GameObject* ground = s.Box("ground", Vec3(0, -0.5f, 0), Vec3(10, 1, 10));
    GameObject* ball = s.Ball("ball", Vec3(0, 3, 0));
    ball->SetActive(false);
    Recorder* rg = Scene::Rec(ground);
    s.Run(1.0f);
    EXPECT_EQ(ball->transform()->position().y, 3.0f);
    EXPECT_TRUE(rg->events.empty());

    ball->SetActive(true);
    s.Run(2.0f);
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.03f);
    EXPECT_EQ(rg->events, std::vector<std::string>{"CollisionEnter:ball"});

    // A body resting on the ground leaves it and, back, lands on it again.
    ball->SetActive(false);
    s.Frames(1);
    ball->SetActive(true);
    s.Run(1.0f);
    EXPECT_EQ(rg->Changes(),
              (std::vector<std::string>{"CollisionEnter:ball", "CollisionExit:ball", "CollisionEnter:ball"}));
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.03f);
}

TEST(Physics, DestroyedColliderEndsItsContactsQuietly) {
    Scene s;
    GameObject* volume = s.Box("volume", Vec3(0, 0, 0), Vec3(2), true);
    GameObject* ball = s.Ball("ball", Vec3(0, 0, 0), 0.25f);
    Scene::Body(ball)->SetUseGravity(false);
    GameObject* ground = s.Box("ground", Vec3(0, -1.5f, 0), Vec3(10, 1, 10));
    GameObject* stone = s.Ball("stone", Vec3(3, 0, 0));
    s.Run(1.0f);
    Recorder* rv = Scene::Rec(volume);
    Recorder* rg = Scene::Rec(ground);
    s.w.Destroy(ball);
    s.w.Destroy(stone);
    s.Run(1.0f);
    EXPECT_TRUE(rv->events.empty());
    EXPECT_TRUE(rg->events.empty());
    EXPECT_EQ(s.physics.triggerPairCount(), 0u);
    EXPECT_EQ(s.physics.contactPairCount(), 0u);
}

// ---------------------------------------------------------------- layers

struct LayerScene : Scene {
    int player = Layers::Add("Player");
    int bone = Layers::Add("Bone");
    ~LayerScene() { Layers::Reset(); }
};

TEST(Physics, IgnoredLayerPairsNeitherTouchNorReport) {
    LayerScene s;
    s.physics.IgnoreLayerCollision(s.player, s.bone);
    EXPECT_TRUE(s.physics.GetIgnoreLayerCollision(s.bone, s.player));
    GameObject* floor = s.Box("floor", Vec3(0, -0.5f, 0), Vec3(10, 1, 10));
    floor->SetLayer(s.player);
    GameObject* pad = s.Box("pad", Vec3(3, 0, 0), Vec3(2), true);
    pad->SetLayer(s.player);
    GameObject* falling = s.Ball("falling", Vec3(0, 2, 0));
    falling->SetLayer(s.bone);
    GameObject* drifting = s.Ball("drifting", Vec3(1, 0, 0), 0.25f);
    drifting->SetLayer(s.bone);
    Scene::Body(drifting)->SetUseGravity(false);
    Scene::Body(drifting)->SetVelocity(Vec3(2, 0, 0));
    Recorder* rf = Scene::Rec(floor);
    Recorder* rp = Scene::Rec(pad);
    s.Run(1.5f);
    EXPECT_LT(falling->transform()->position().y, -2.0f);  // fell through
    EXPECT_TRUE(rf->events.empty());
    EXPECT_TRUE(rp->events.empty());
}

TEST(Physics, MatrixOrLayerChangedDuringAContactEndsIt) {
    LayerScene s;
    GameObject* floor = s.Box("floor", Vec3(0, -0.5f, 0), Vec3(10, 1, 10));
    floor->SetLayer(s.player);
    GameObject* ball = s.Ball("ball", Vec3(-3, 0.5f, 0));
    GameObject* other = s.Ball("other", Vec3(3, 0.5f, 0));
    s.Run(0.5f);
    Recorder* rf = Scene::Rec(floor);
    ball->SetLayer(s.bone);  // still meets the floor
    s.Run(0.5f);
    EXPECT_TRUE(rf->events.empty());

    s.physics.IgnoreLayerCollision(s.player, s.bone);
    s.Run(0.5f);
    EXPECT_EQ(rf->events, std::vector<std::string>{"CollisionExit:ball"});
    EXPECT_LT(ball->transform()->position().y, 0.0f);

    // A ball moved onto an ignored layer drops through as well.
    rf->Clear();
    other->SetLayer(s.bone);
    s.Run(0.5f);
    EXPECT_EQ(rf->events, std::vector<std::string>{"CollisionExit:other"});
    EXPECT_LT(other->transform()->position().y, 0.0f);
}

// ---------------------------------------------------------------- queries

TEST(Physics, RaycastFindsTheNearestColliderItIsAllowedToSee) {
    LayerScene s;
    GameObject* near = s.Box("near", Vec3(0, 0, 3), Vec3(1));
    near->SetLayer(s.bone);
    s.Box("far", Vec3(0, 0, 6), Vec3(1));
    s.Box("volume", Vec3(0, 0, 1.5f), Vec3(1), true);
    GameObject* digger = s.w.CreateObject("digger");
    digger->transform()->SetPosition(Vec3(0, 0, 9));
    digger->AddComponent<Rigidbody>()->SetKinematic(true);
    s.Box("feet", Vec3(0, 0, 9), Vec3(1), false, digger->transform());
    s.Frames(1);
    struct Case {
        const char* what;
        Vec3 origin;
        Vec3 direction;
        float maxDistance;
        uint32_t mask;
        bool triggers;
        const char* hit;
        float distance;
    };
    const Vec3 fwd(0, 0, 1);
    for (const Case& k : {
             Case{"nearest solid", Vec3(0), fwd, Physics::INFINITE_DISTANCE, Layers::ALL, false, "near",
                  2.5f},
             Case{"triggers when asked", Vec3(0), fwd, Physics::INFINITE_DISTANCE, Layers::ALL, true,
                  "volume", 1.0f},
             Case{"masked layer skipped", Vec3(0), fwd, Physics::INFINITE_DISTANCE, ~Layers::Bit(s.bone),
                  false, "far", 5.5f},
             Case{"too short", Vec3(0), fwd, 2.0f, Layers::ALL, false, nullptr, 0.0f},
             Case{"child collider of a body", Vec3(0, 0, 20), -fwd, Physics::INFINITE_DISTANCE, Layers::ALL,
                  false, "feet", 10.5f},
             Case{"no direction", Vec3(0), Vec3(0), Physics::INFINITE_DISTANCE, Layers::ALL, false, nullptr,
                  0.0f},
         }) {
        auto hit = s.physics.Raycast(k.origin, k.direction, k.maxDistance, k.mask, k.triggers);
        if (!k.hit) {
            EXPECT_FALSE(hit.has_value()) << k.what;
            continue;
        }
        ASSERT_TRUE(hit.has_value()) << k.what;
        EXPECT_EQ(hit->collider->gameObject()->name, k.hit) << k.what;
        EXPECT_NEAR(hit->distance, k.distance, 1e-3f) << k.what;
        EXPECT_NEAR(glm::dot(hit->normal, k.direction), -1.0f, 1e-3f) << k.what;
    }
}
