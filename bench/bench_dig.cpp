// The dig sites' costs.
//
// BM_LayerRecycle: one finished layer of the game's 8 x 8 pit going to the bottom of the stack,
// filled again, with the next layer activated and the helpers' pit surface baked on its new
// floor (the work of the frame after a layer's last block breaks).
// BM_IdleSitesFrame: a whole frame of a world holding n of the game's sites (three layers of 64
// blocks each, their animators, triggers and colliders), nothing moving.
#include <benchmark/benchmark.h>

#include <memory>

#include "content/DigSite.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/dig/DirtArea.h"
#include "game/dig/Level.h"
#include "game/dig/LevelManager.h"

using namespace bf;

namespace {

constexpr float DT = 1.0f / 60;

struct Sites {
    std::unique_ptr<World> world = std::make_unique<World>(5);
    game::LevelManager* levels = nullptr;
    explicit Sites(int count) {
        Log::SetEcho(false);
        levels = world->CreateObject("LevelManager")->AddComponent<game::LevelManager>();
        content::SetUpDigSites(*world, *levels);
        levels->Initialize();
        for (int i = 1; i < count; ++i) levels->LoadNewLevel();
        world->Run(0.5f, DT);
    }
};

void BM_LayerRecycle(benchmark::State& state) {
    Sites sites(1);
    game::DirtArea* pit = sites.levels->activeLevelArea[0]->dirtArea;
    for (auto _ : state) {
        pit->SetNewActiveDirtLevel();
        benchmark::DoNotOptimize(pit->upperCurrentLevel);
    }
    state.counters["depth"] = pit->upperCurrentLevel;
}
BENCHMARK(BM_LayerRecycle)->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_IdleSitesFrame(benchmark::State& state) {
    Sites sites(static_cast<int>(state.range(0)));
    for (auto _ : state) sites.world->Step(DT);
}
BENCHMARK(BM_IdleSitesFrame)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
