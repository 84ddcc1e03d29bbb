// The whole game's headless frame, as the runner plays it (fixed 1/60 s step, no window, no
// renderer): the splash, start-up and loading played through first, then frames of the game
// scene with nobody touching the stick.
//
// BM_HeadlessFrame/0: a new game (one site). Goal: at most 0.03 ms per frame.
// BM_HeadlessFrame/1: a late game from its save (four sites, every hub open, sixteen working
// helpers). Goal: at most 0.15 ms per frame.
// BM_HeadlessFrame/2: the same late game with no helper hired. Goal: at most 0.1 ms per frame.
//
// Instructions per frame of BM_HeadlessFrame600/1 (callgrind, one binary pair each):
//   1.29M -> 0.80M  trigger pairs that nobody hears are not looked for, a standing block's
//                   animator keeps only its clock, world-space labels turn and lay out only
//                   when something changed, static colliders read their parents' stamps once
//                   per run (main of 07:45 without and with these changes)
// The rest: Bullet's step with sixteen dynamic helpers digging (~300k), the UI layout of every
// element twice a frame (~125k), the helpers' and pets' rigs (~130k), navigation (~60k).
//
// Repeatable figures come from instruction counts rather than this machine's noisy clock:
//   valgrind --tool=callgrind --toggle-collect='*PlayFrames*' build-rel/bench/bench_game
//            --benchmark_filter=BM_HeadlessFrame600/1
// (instructions per frame: the collected count over 600).
// The save goes to a fresh folder under $BF_BENCH_DIR (default: the system's temp folder).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "content/Scenes.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "support/FreshFolder.h"
#include "support/LateGame.h"

using namespace bf;

namespace {

constexpr float DT = 1.0f / 60;
constexpr float WARM_UP_SECONDS = 12.0f;  // splash, start-up and the loading wait, with room to spare

struct Game {
    std::string dir = bench::FreshFolder("bf-bench-game");
    std::unique_ptr<World> world;

    explicit Game(bool lateGame, bool helpersHired = true) {
        Log::SetEcho(false);
        Platform::SetDataDir(dir);
        if (lateGame && !Platform::WriteAllTextAtomic(Platform::PersistentDataPath() + "/PlayerSave",
                                                      bench::LateGame(helpersHired).ToJson(), false))
            std::abort();
        world = std::make_unique<World>(1);
        content::RegisterScenes(*world);
        world->LoadSceneNow(content::SPLASH_SCENE);
        world->Run(WARM_UP_SECONDS, DT);
    }
    ~Game() {
        world.reset();
        std::filesystem::remove_all(dir);
    }
};

// The measured frames alone, out of line so that callgrind can count just them.
[[gnu::noinline]] void PlayFrames(benchmark::State& state, World& world) {
    for (auto _ : state) world.Step(DT);
}

void BM_HeadlessFrame(benchmark::State& state) {
    Game game(state.range(0) != 0, state.range(0) != 2);
    PlayFrames(state, *game.world);
    state.counters["objects"] = static_cast<double>(game.world->objects().size());
}
BENCHMARK(BM_HeadlessFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
// Exactly 600 frames (ten seconds of play), for instruction counts.
BENCHMARK(BM_HeadlessFrame)
    ->Name("BM_HeadlessFrame600")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Iterations(600)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
