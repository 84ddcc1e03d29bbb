// The save file of a late game (four dig sites, every hub open, helpers hired and upgraded,
// pets owned and equipped): one save as the game makes it after every change, the same write
// forced to the disk with fsync, and the parse of the file at start-up. Goal: Save() on the
// main thread, as the game runs it (off the frame, BM_SaveLateGame/1), at most 50 us median and
// 150 us at the 99th percentile. Each save is timed on its own; median_us and p99_us are per save.
//
// The files go to a fresh folder under $BF_BENCH_DIR (default: the system's temp folder),
// never into the player's data folder. Run it on the disk the game saves to.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "game/core/SaveData.h"
#include "game/core/SaveManager.h"
#include "support/FreshFolder.h"
#include "support/LateGame.h"

using namespace bf;
using namespace bf::game;
using bf::bench::LateGame;

namespace {

// Per-save figures, each sample one call.
void Report(benchmark::State& state, std::vector<double>& us) {
    if (us.empty()) return;
    std::sort(us.begin(), us.end());
    state.counters["median_us"] = us[us.size() / 2];
    state.counters["p99_us"] = us[std::min(us.size() - 1, us.size() * 99 / 100)];
    state.counters["bytes"] = static_cast<double>(LateGame().ToJson().size());
}

template <class F>
void TimeEach(benchmark::State& state, std::vector<double>& us, F&& call) {
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        call();
        const auto t1 = Clock::now();
        us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
}

// SaveManager::Save() as every save operation calls it (here through SavePlayerGold), on the
// main thread: /0 writes the file before it returns; /1 as the game runs, off the frame (the
// record copied and handed to the writer thread, which serialises and replaces the file,
// coalescing what arrives during a write). Goal for /1: median <= 50 us, p99 <= 150 us.
void BM_SaveLateGame(benchmark::State& state) {
    Log::SetEcho(false);
    const bool wasInBackground = std::exchange(SaveManager::backgroundWrites, state.range(0) != 0);
    const std::string dir = bench::FreshFolder("bf-bench-save");
    Platform::SetDataDir(dir);
    {
        World world;
        auto* sm = world.CreateObject("SaveManager")->AddComponent<SaveManager>();
        sm->currentSaveFile = LateGame();
        sm->Save();
        sm->FlushSaves();
        int32_t gold = sm->currentSaveFile->playerData.gold;
        std::vector<double> us;
        TimeEach(state, us, [&] { sm->SavePlayerGold(++gold); });
        sm->FlushSaves();
        Report(state, us);
    }
    SaveManager::backgroundWrites = wasInBackground;
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveLateGame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The same document written the same way, with (1) and without (0) fsync of the file and of
// its folder: the price of surviving a power cut.
void BM_WriteLateGame(benchmark::State& state) {
    const bool sync = state.range(0) != 0;
    const std::string dir = bench::FreshFolder("bf-bench-save");
    const std::string path = dir + "/PlayerSave";
    SaveData save = LateGame();
    std::vector<double> us;
    TimeEach(state, us, [&] {
        save.playerData.gold += 1;
        if (!Platform::WriteAllTextAtomic(path, save.ToJson(), sync)) state.SkipWithError("write refused");
    });
    Report(state, us);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_WriteLateGame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Serialising alone.
void BM_ToJsonLateGame(benchmark::State& state) {
    const SaveData save = LateGame();
    std::vector<double> us;
    TimeEach(state, us, [&] { benchmark::DoNotOptimize(save.ToJson()); });
    Report(state, us);
}
BENCHMARK(BM_ToJsonLateGame)->Unit(benchmark::kMicrosecond);

// The loader at start-up: parse, copy into the live record, check the rules.
void BM_LoadLateGame(benchmark::State& state) {
    const std::string text = LateGame().ToJson();
    std::vector<double> us;
    TimeEach(state, us, [&] {
        SaveData out;
        benchmark::DoNotOptimize(SaveData::Load(text, out));
    });
    Report(state, us);
}
BENCHMARK(BM_LoadLateGame)->Unit(benchmark::kMicrosecond);

// The loader on a damaged file of almost the largest size it reads (1 MiB): 0, a hundred
// thousand members the game does not know; 1, half a million copies of one owned pet; 2, the
// gold named seventy thousand times.
void BM_LoadDamagedMegabyte(benchmark::State& state) {
    const std::string save = SaveData().ToJson();
    std::string text;
    if (state.range(0) == 0) {
        text = save.substr(0, save.size() - 1);
        for (int i = 0; text.size() < (1u << 20) - 32; ++i) text += ",\"k" + std::to_string(i) + "\":0";
        text += "}";
    } else if (state.range(0) == 1) {
        std::string pets = "0";
        for (int i = 1; i < 500'000; ++i) pets += ",0";
        text = save;
        text.replace(text.find("\"petsUnlocked\":[]"), 17,
                     "\"petsUnlocked\":[{\"petIndexUnlocked\":[" + pets + "]}]");
    } else {
        std::string gold = "\"gold\":0";
        for (int i = 1; i < 70'000; ++i) gold += ",\"gold\":" + std::to_string(i);
        text = save;
        text.replace(text.find("\"gold\":0"), 8, gold);
    }
    std::vector<double> us;
    TimeEach(state, us, [&] {
        SaveData out;
        benchmark::DoNotOptimize(SaveData::Load(text, out));
    });
    Report(state, us);
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_LoadDamagedMegabyte)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
