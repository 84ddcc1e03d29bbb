// The whole game's headless frame, as the runner plays it (fixed 1/60 s step, no window, no
// renderer): the splash, start-up and loading played through first, then frames of the game
// scene with nobody touching the stick.
//
// BM_HeadlessFrame/0: a new game (one site). Goal: at most 0.03 ms per frame.
// BM_HeadlessFrame/1: a late game from its save (four sites, every hub open, sixteen working
// helpers). Goal: at most 0.15 ms per frame.
// BM_HeadlessFrame/2: the same late game with no helper hired. Goal: at most 0.1 ms per frame.
// Each plays the same 6000 frames in every build (see below); `median_us` is the figure.
//
// Instructions per frame of BM_HeadlessFrame600/1 (callgrind, one binary pair each):
//   1.29M -> 0.80M  trigger pairs that nobody hears are not looked for, a standing block's
//                   animator keeps only its clock, world-space labels turn and lay out only
//                   when something changed, static colliders read their parents' stamps once
//                   per run (main of 07:45 without and with these changes)
//   0.80M -> 0.64M  components' transform and flags read inline, the root canvases' list kept
//                   and a scaler's scale remembered, standing block animators resting, Euler
//                   angles without their zero turns, bodies and agents found by exact type
//                   (/2 over the same changes: 395k -> 279k; /0: 91k)
//   0.65M -> 0.43M  Bullet's per-step walks over every object (bounds, kinematic poses, the
//                   islands) visit only bodies and their volumes (0.59M); trigger pairs measured
//                   by distance alone, without Bullet's deepest-overlap search, and moving
//                   objects' broadphase boxes reaching ahead of them (0.49M); static colliders
//                   looked at only under a parent whose stamps changed (0.445M); the resting
//                   objects' tree tidied one pass a step (0.434M)
//   0.434M -> 0.418M the way left and a search for a link's start only where the agent's
//                   corridor changed, rig joints held still left alone, the camera's zone found
//                   once a frame (navigation 64k -> 55k, late update 20k -> 16k, rigs 38k -> 36k)
//   0.418M -> 0.333M the UI layout places again only what changed and passes over subtrees
//                   where nothing did; the root canvases' sorted list kept while no canvas or
//                   tree changed (the layout 99.5k -> 15.3k a frame; main of 11:50 without and with)
//   0.333M -> 0.324M bones lying in the pit out of the frame's Update calls (the components'
//                   Update 23k -> 13k a frame)
// Over the whole 6000 frames of /1 (where the first 600 show little of it: the bones pile up
// later), instructions per frame, the bakes of dug layers included (the same callgrind command
// with --benchmark_filter='BM_HeadlessFrame/1/', the count over 6000):
//   1.383M -> 1.102M bodies at rest fall asleep after half a second rather than two (the
//                   solver 373k -> 191k, collisions 310k -> 236k a frame)
//   1.102M -> 1.081M Bullet's motion prediction passes over sleeping bodies
// (Six passes of the contact solver rather than ten would save 5% more, but the digger stepping
// down onto a ladder from its top was then pushed back into the top's volume and climbed out.)
// The rest of /1: Bullet's step with sixteen dynamic helpers digging (~150k), navigation
// (~55k), the helpers' and pets' rigs (~40k), the UI layout twice a frame (~15k). A helper
// finishing a layer bakes the pit's surface again, a frame of
// its own (bench_dig); `median_us` leaves those out, the mean carries them.
//
// Repeatable figures come from instruction counts rather than this machine's noisy clock:
//   valgrind --tool=callgrind --toggle-collect='*PlayFrames*' build/bench/bench_game
//            --benchmark_filter=BM_HeadlessFrame600/1/
// (instructions per frame: the collected count over 600).
// The save goes to a fresh folder under $BF_BENCH_DIR (default: the system's temp folder).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/Scenes.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "game/core/SaveManager.h"
#include "support/FreshFolder.h"
#include "support/LateGame.h"

using namespace bf;

namespace {

constexpr float DT = 1.0f / 60;
constexpr float WARM_UP_SECONDS = 12.0f;  // splash, start-up and the loading wait, with room to spare

struct Game {
    std::string dir = bench::FreshFolder("bf-bench-game");
    std::unique_ptr<World> world;
    // As the runner plays: saves are written off the frame.
    bool savesWereInBackground = std::exchange(game::SaveManager::backgroundWrites, true);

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
        game::SaveManager::backgroundWrites = savesWereInBackground;
        std::filesystem::remove_all(dir);
    }
};

// The measured frames alone, out of line so that callgrind can count just them. Each frame is
// timed too: `median_us` is the median frame (a layer finished by a helper bakes its surface
// again, a frame of its own that the mean carries).
[[gnu::noinline]] void PlayFrames(benchmark::State& state, World& world, std::vector<double>& us) {
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        world.Step(DT);
        us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
}

void BM_HeadlessFrame(benchmark::State& state) {
    Game game(state.range(0) != 0, state.range(0) != 2);
    std::vector<double> us;
    us.reserve(static_cast<size_t>(state.max_iterations));
    PlayFrames(state, *game.world, us);
    std::sort(us.begin(), us.end());
    if (!us.empty()) state.counters["median_us"] = us[us.size() / 2];
    state.counters["objects"] = static_cast<double>(game.world->objects().size());
}
// Always the same 6000 frames (the first hundred seconds after loading: the helpers walk in,
// dig and carry), so that a faster build is not timed over later, busier play than a slower one.
BENCHMARK(BM_HeadlessFrame)->Arg(0)->Arg(1)->Arg(2)->Iterations(6000)->Unit(benchmark::kMicrosecond);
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
