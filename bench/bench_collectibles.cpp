// The collectibles' per-frame work on a busy pit floor: 300 bones lying there with their
// overlays pulsing, and 50 more flying onto carriers all the time (each one, on landing, is
// sent off again from a few units away). Goal: at most 0.2 ms per frame.
//
// BM_CollectiblesWork times the game's side of a frame: from the end of the physics step to
// the end of the tweens (the flights' Update, the pulses' routines, the jumps' tweens).
// BM_PitFloorFrame times the whole World::Step, the physics of the bones' bodies included (the
// bare floor, 0/0, is the baseline); bench_physics measures that side on its own.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "content/Collectibles.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tweens.h"
#include "game/collectibles/CollectibleManager.h"
#include "game/collectibles/FossilCollectible.h"

using namespace bf;

namespace {

constexpr float DT = 1.0f / 60;
// A pit floor of 10 x 10 blocks two units wide.
constexpr int FLOOR_BLOCKS = 10;
constexpr float BLOCK = 2.0f;
constexpr int CARRIERS = 5;
// Bones lie for a minute: timed frames stay well inside it.
constexpr int TIMED_FRAMES = 2400;

// Times the stretch of every frame from the end of the physics phase to the end of the tweens.
class WorkProbe : public Subsystem {
  public:
    explicit WorkProbe(World&) {}
    int Priority() const override { return 1 << 30; }  // after every other subsystem of a phase
    void OnPhase(Phase phase, float) override {
        if (phase == Phase::Physics) start_ = Clock::now();
        if (phase == Phase::Tweens) seconds += std::chrono::duration<double>(Clock::now() - start_).count();
    }
    double seconds = 0;

  private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point start_;
};

struct PitFloor {
    std::unique_ptr<World> world = std::make_unique<World>(3);
    game::CollectibleManager* pools = nullptr;
    std::vector<Transform*> carriers;
    std::vector<game::FossilCollectible*> lying;
    std::vector<game::FossilCollectible*> flying;
    float clock = 0;

    PitFloor(int lyingBones, int flyingBones, int buriedBones = 0) {
        Log::SetEcho(false);
        World& w = *world;
        w.Get<Tweens>().SetCapacities(500, 50);
        for (int x = 0; x < FLOOR_BLOCKS; ++x)
            for (int z = 0; z < FLOOR_BLOCKS; ++z) {
                GameObject* block = w.CreateObject("Dirt");
                block->transform()->SetPosition(Vec3(x * BLOCK, -BLOCK * 0.5f, z * BLOCK));
                block->AddComponent<BoxCollider>()->SetSize(Vec3(BLOCK));
            }
        pools = w.CreateObject("CollectibleManager")->AddComponent<game::CollectibleManager>();
        content::SetUpCollectibleManager(w, *pools);
        for (int i = 0; i < CARRIERS; ++i) carriers.push_back(w.CreateObject("Carrier")->transform());
        MoveCarriers();

        const TextureRef dug = content::DugBoneTexture();
        const TextureRef undug = content::UndugBoneTexture();
        const float span = FLOOR_BLOCKS * BLOCK - 1.0f;
        const int perRow = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(lyingBones))));
        for (int i = 0; i < lyingBones; ++i) {
            const float u = static_cast<float>(i % perRow) / static_cast<float>(perRow);
            const float v = static_cast<float>(i / perRow) / static_cast<float>(perRow);
            game::FossilCollectible* b =
                pools->SpawnFossilCollectible(Vec3(u * span, 0.1f, v * span), 0, dug, undug);
            b->DoJump();
            lying.push_back(b);
        }
        // Waiting in the blocks of the floor.
        for (int i = 0; i < buriedBones; ++i)
            pools->SpawnFossilCollectible(
                Vec3((i % FLOOR_BLOCKS) * BLOCK, -0.5f, (i / FLOOR_BLOCKS % FLOOR_BLOCKS) * BLOCK), 0, dug,
                undug);
        for (int i = 0; i < flyingBones; ++i) {
            game::FossilCollectible* b = pools->SpawnFossilCollectible(Vec3(0, 3, 0), 0, dug, undug);
            flying.push_back(b);
            Launch(b, i);
        }
        // Popped, landed, settled and pulsing.
        for (int i = 0; i < 150; ++i) Step();
    }

    // Off again from a few units away, to the next carrier.
    void Launch(game::FossilCollectible* b, int i) {
        Transform* to = carriers[static_cast<size_t>(i) % carriers.size()];
        b->transform()->SetParent(nullptr);
        b->transform()->SetPosition(to->position() + Vec3(static_cast<float>(i % 7) - 3.0f, 4.0f, 6.0f));
        b->DoFly(to, 0.25f * static_cast<float>(i % 10), false, [this, b, i] { Launch(b, i + 1); });
    }

    // The carriers walk slow circles over the floor.
    void MoveCarriers() {
        for (size_t i = 0; i < carriers.size(); ++i) {
            const float a = clock * 0.8f + static_cast<float>(i) * 1.3f;
            carriers[i]->SetPosition(Vec3(10 + 6 * std::cos(a), 1.5f, 10 + 6 * std::sin(a)));
        }
    }

    void Step() {
        clock += DT;
        MoveCarriers();
        world->Step(DT);
    }
};

void Count(benchmark::State& state, const PitFloor& floor) {
    int stillLying = 0;
    for (auto* b : floor.lying) stillLying += b->canCollect ? 1 : 0;
    int inFlight = 0;
    for (auto* b : floor.flying) inFlight += b->flying() ? 1 : 0;
    int asleep = 0;
    for (auto* b : floor.lying) asleep += b->GetComponent<Rigidbody>()->IsSleeping() ? 1 : 0;
    state.counters["lying"] = stillLying;
    state.counters["asleep"] = asleep;
    state.counters["flying"] = inFlight;
}

void BM_CollectiblesWork(benchmark::State& state) {
    PitFloor floor(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    WorkProbe& probe = floor.world->Get<WorkProbe>();
    for (auto _ : state) {
        probe.seconds = 0;
        floor.Step();
        state.SetIterationTime(probe.seconds);
    }
    Count(state, floor);
}
BENCHMARK(BM_CollectiblesWork)
    ->Args({300, 50})
    ->Iterations(TIMED_FRAMES)
    ->Repetitions(5)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

void BM_PitFloorFrame(benchmark::State& state) {
    PitFloor floor(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                   static_cast<int>(state.range(2)));
    for (auto _ : state) floor.Step();
    Count(state, floor);
}
BENCHMARK(BM_PitFloorFrame)
    ->Args({300, 50, 0})
    ->Iterations(TIMED_FRAMES)
    ->Repetitions(5)
    ->Unit(benchmark::kMicrosecond);
// The parts alone, 300 bones still buried in the floor's blocks, and the bare floor as the baseline.
BENCHMARK(BM_PitFloorFrame)
    ->Args({300, 0, 0})
    ->Iterations(TIMED_FRAMES)
    ->Repetitions(5)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PitFloorFrame)
    ->Args({0, 50, 0})
    ->Iterations(TIMED_FRAMES)
    ->Repetitions(5)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PitFloorFrame)
    ->Args({0, 0, 300})
    ->Iterations(TIMED_FRAMES)
    ->Repetitions(5)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PitFloorFrame)
    ->Args({0, 0, 0})
    ->Iterations(TIMED_FRAMES)
    ->Repetitions(5)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
