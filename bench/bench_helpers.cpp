// The late game with its helpers at work.
//
// BM_HelpersFrame: a whole frame of the late game (the shared late-game save: four sites, four
// upgraded helpers hired on each) with its sixteen helpers digging, climbing, riding and
// selling, and at least 300 bones in the world (lying on the surfaces, in bags, in the blocks),
// after the helpers have worked for a minute. Goal: a median frame of at most 1 ms. The median of
// the measured frames is reported as `median_ms`; `p99_ms` the 99th percentile (a layer finished
// by a helper costs a frame of its own, `bench_dig`).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "content/Collectibles.h"
#include "content/Scenes.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/services/FakeHaptics.h"
#include "game/collectibles/CollectibleManager.h"
#include "game/collectibles/FossilCollectible.h"
#include "game/core/Const.h"
#include "game/core/SaveManager.h"
#include "game/dig/DirtArea.h"
#include "game/dig/Level.h"
#include "game/dig/LevelManager.h"
#include "game/helpers/AINavMesh.h"
#include "support/FreshFolder.h"
#include "support/LateGame.h"

using namespace bf;

namespace {

constexpr float DT = 1.0f / 60;
constexpr int SITES = 4;
constexpr int BONES = 300;

int BonesInWorld(World& world) {
    int n = 0;
    for (game::FossilCollectible* b : world.FindObjectsOfType<game::FossilCollectible>())
        n += b->fossilID >= 0;
    return n;
}

void BM_HelpersFrame(benchmark::State& state) {
    Log::SetEcho(false);
    Platform::SetDataDir(bench::FreshFolder("bf-bench-helpers"));
    Platform::WriteAllText(Platform::PersistentDataPath() + game::Const::PLAYER_SAVE_PATH,
                           bench::LateGame().ToJson());
    FakeHaptics haptics;
    Haptics::Override hapticsOverride{haptics};
    World world(7);
    content::RegisterScenes(world);
    world.LoadSceneNow(content::GAME_SCENE);
    // Loading, the sites' start-up (a helper a second each), then a minute of work.
    world.Run(game::SaveManager::LOADING_SECONDS + 5.0f + 60.0f, DT);
    auto* levels = game::LevelManager::instance();
    auto* pools = game::CollectibleManager::instance();
    Random rng(11);
    // Bones lying on the surfaces in front of the sites' stations, to the 300.
    int site = 0;
    while (BonesInWorld(world) < BONES) {
        game::Level* s = levels->activeLevelArea[static_cast<size_t>(site++ % SITES)];
        const Vec3 at =
            s->transform()->position() + Vec3(rng.Range(-20.0f, -12.0f), 0.5f, rng.Range(-26.0f, -18.0f));
        if (game::FossilCollectible* b =
                pools->SpawnFossilCollectible(at, 0, content::DugBoneTexture(), content::UndugBoneTexture()))
            b->DoJump();
    }
    world.Run(2.0f, DT);

    std::vector<double> frames;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        world.Step(DT);
        frames.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(frames.begin(), frames.end());
    state.counters["median_ms"] = frames[frames.size() / 2];
    state.counters["p99_ms"] = frames[frames.size() * 99 / 100];
    state.counters["bones"] = BonesInWorld(world);
    int helpers = 0, handIns = 0;
    for (game::Level* s : levels->activeLevelArea)
        for (game::AINavMesh* h : s->spawnedAI) {
            helpers += h && h->gameObject()->activeInHierarchy();
            handIns += h ? h->completedHandIns : 0;
        }
    state.counters["helpers"] = helpers;
    state.counters["hand_ins"] = handIns;
}
BENCHMARK(BM_HelpersFrame)->Unit(benchmark::kMillisecond)->Iterations(1800);

}  // namespace

BENCHMARK_MAIN();
