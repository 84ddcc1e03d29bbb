// Physics in a late-game world: four dig sites, each with three layers of 10 x 10 static dirt
// blocks in its pit, a ground round the pit with four checkpoint volumes, 75 bones resting on the
// pit's top layer (300 dynamic bodies in all) and five helpers (20 kinematic capsules with a
// pick-up volume each) walking round the pit through the checkpoints. One benchmark frame is one
// World::Step of 1/60 s. Goal: the physics part of physics plus navigation well under 1 ms.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

using namespace bf;

namespace {

constexpr float DT = 1.0f / 60;
constexpr int SITES = 4;
constexpr float SITE_SPACING = 48.0f;
constexpr int PIT = 10;  // blocks per pit side
constexpr float BLOCK = 1.0f;
constexpr int LAYERS = 3;
constexpr int BONES_PER_SITE = 75;
constexpr int HELPERS_PER_SITE = 5;
constexpr float WALK_RADIUS = 9.0f;
constexpr float WALK_SPEED = 4.0f;

// Counts what reaches a checkpoint volume, as the checkpoints' handlers would look at it.
struct Volume : Component {
    int events = 0;
    void OnTriggerEnter(Collider&) override { ++events; }
    void OnTriggerStay(Collider&) override { ++events; }
    void OnTriggerExit(Collider&) override { ++events; }
};

// Walks its object round a circle by setting the transform, as a navigation agent does.
struct CircleWalk : Component {
    Vec3 centre{0.0f};
    float angle = 0.0f;
    void Update() override {
        angle += WALK_SPEED / WALK_RADIUS * DT;
        transform()->SetPosition(centre + Vec3(std::cos(angle), 0, std::sin(angle)) * WALK_RADIUS);
        transform()->SetEulerAngles(Vec3(0, -angle * 57.29578f, 0));
    }
};

GameObject* Box(World& w, Transform* parent, const char* name, const Vec3& centre, const Vec3& size,
                bool trigger = false) {
    GameObject* go = w.CreateObject(name, parent);
    go->transform()->SetPosition(centre);
    auto* c = go->AddComponent<BoxCollider>();
    c->SetSize(size);
    c->SetIsTrigger(trigger);
    return go;
}

struct LateGameWorld {
    std::unique_ptr<World> world = std::make_unique<World>(5);
    std::vector<Rigidbody*> bones;
    std::vector<Volume*> volumes;

    LateGameWorld() {
        Log::SetEcho(false);
        World& w = *world;
        const float pitHalf = PIT * BLOCK * 0.5f;
        for (int s = 0; s < SITES; ++s) {
            Vec3 o(static_cast<float>(s) * SITE_SPACING, 0, 0);
            GameObject* site = w.CreateObject("site");
            site->transform()->SetPosition(o);
            Transform* st = site->transform();
            // The ground round the pit: four slabs leaving the pit open.
            const float groundHalf = 15.0f;
            const float side = groundHalf - pitHalf;
            Box(w, st, "ground", o + Vec3(0, -0.5f, pitHalf + side * 0.5f), Vec3(2 * groundHalf, 1, side));
            Box(w, st, "ground", o + Vec3(0, -0.5f, -pitHalf - side * 0.5f), Vec3(2 * groundHalf, 1, side));
            Box(w, st, "ground", o + Vec3(pitHalf + side * 0.5f, -0.5f, 0), Vec3(side, 1, 2 * pitHalf));
            Box(w, st, "ground", o + Vec3(-pitHalf - side * 0.5f, -0.5f, 0), Vec3(side, 1, 2 * pitHalf));
            // The pit: three layers of blocks, the top one just below the ground.
            for (int layer = 0; layer < LAYERS; ++layer) {
                GameObject* level = w.CreateObject("layer", st);
                for (int i = 0; i < PIT; ++i)
                    for (int j = 0; j < PIT; ++j) {
                        Vec3 c = o + Vec3((static_cast<float>(j) + 0.5f) * BLOCK - pitHalf,
                                          -1.5f - static_cast<float>(layer) * BLOCK,
                                          (static_cast<float>(i) + 0.5f) * BLOCK - pitHalf);
                        GameObject* dirt = Box(w, level->transform(), "dirt", c, Vec3(BLOCK));
                        dirt->tag = "Dirt";
                    }
            }
            // Checkpoint volumes on the walkers' circle.
            for (int k = 0; k < 4; ++k) {
                float a = static_cast<float>(k) * 1.5707964f + 0.4f;
                GameObject* v = Box(w, st, "checkpoint",
                                    o + Vec3(std::cos(a), 0, std::sin(a)) * WALK_RADIUS + Vec3(0, 1, 0),
                                    Vec3(3, 2, 3), true);
                volumes.push_back(v->AddComponent<Volume>());
            }
            // Bones lying on the top layer where their blocks broke, turned every way.
            for (int b = 0; b < BONES_PER_SITE; ++b) {
                float x = w.random().Range(-4.5f, 4.5f);
                float z = w.random().Range(-4.5f, 4.5f);
                GameObject* bone = Box(w, st, "bone", o + Vec3(x, -0.85f, z), Vec3(0.6f, 0.2f, 0.2f));
                bone->transform()->SetEulerAngles(Vec3(0, w.random().Range(1.0f, 360.0f), 0));
                bones.push_back(bone->AddComponent<Rigidbody>());
            }
            // Helpers: kinematic capsules with a pick-up volume on a child.
            for (int h = 0; h < HELPERS_PER_SITE; ++h) {
                GameObject* helper = w.CreateObject("helper", st);
                helper->tag = "AI";
                auto* cap = helper->AddComponent<CapsuleCollider>();
                cap->SetRadius(0.4f);
                cap->SetHeight(1.8f);
                cap->SetCenter(Vec3(0, 0.9f, 0));
                helper->AddComponent<Rigidbody>()->SetKinematic(true);
                GameObject* collector =
                    Box(w, helper->transform(), "collector", Vec3(0), Vec3(1.2f, 1, 1.2f), true);
                collector->tag = "Collector";
                collector->transform()->SetLocalPosition(Vec3(0, 0.5f, 0));
                auto* walk = helper->AddComponent<CircleWalk>();
                walk->centre = o;
                walk->angle = static_cast<float>(h) * 1.2566371f;
            }
        }
        // The bones settle and fall asleep.
        w.Run(5.0f, DT);
    }

    size_t bodiesAwake() const {
        size_t n = 0;
        for (Rigidbody* b : bones) n += b->IsSleeping() ? 0 : 1;
        return n;
    }
};

void Report(benchmark::State& state, LateGameWorld& scene, int events) {
    Physics& physics = scene.world->Get<Physics>();
    state.counters["contacts"] = static_cast<double>(physics.contactPairCount());
    state.counters["triggerPairs"] = static_cast<double>(physics.triggerPairCount());
    state.counters["bonesAwake"] = static_cast<double>(scene.bodiesAwake());
    state.counters["volumeEvents/frame"] =
        benchmark::Counter(static_cast<double>(events), benchmark::Counter::kAvgIterations);
}

int VolumeEvents(const LateGameWorld& scene) {
    int n = 0;
    for (Volume* v : scene.volumes) n += v->events;
    return n;
}

// The usual frame: the bones lie asleep, the helpers walk.
void BM_LateGamePhysics(benchmark::State& state) {
    LateGameWorld scene;
    int before = VolumeEvents(scene);
    for (auto _ : state) scene.world->Step(DT);
    Report(state, scene, VolumeEvents(scene) - before);
}
BENCHMARK(BM_LateGamePhysics)->Unit(benchmark::kMicrosecond);

// The worst frame: every bone awake (all just popped out of their blocks, or a layer moved).
void BM_LateGamePhysicsAllAwake(benchmark::State& state) {
    LateGameWorld scene;
    int before = VolumeEvents(scene);
    for (auto _ : state) {
        for (Rigidbody* b : scene.bones) b->WakeUp();
        scene.world->Step(DT);
    }
    Report(state, scene, VolumeEvents(scene) - before);
}
BENCHMARK(BM_LateGamePhysicsAllAwake)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
