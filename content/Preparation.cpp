/*
 * Makes the slow sounds and pictures ahead of time, once per process. StartPreparing launches
 * Prepare on a worker, and FinishPreparing joins it before the results are needed. One mutex
 * guards the started flag and the thread handle.
 */
#include "content/Preparation.h"

#include <chrono>
#include <mutex>
#include <thread>

#include "content/DigSite.h"
#include "content/Icons.h"
#include "content/Pets.h"
#include "content/audio/GameSounds.h"
#include "engine/core/Log.h"
#include "engine/core/Parallel.h"
#include "engine/core/World.h"

namespace bf::content {

namespace {

struct Preparation {
    std::mutex mutex;
    std::thread worker;
    bool started = false;
    // A run that ends during the splash still lets the worker finish before the process goes.
    ~Preparation() {
        if (worker.joinable()) worker.join();
    }
};

Preparation& ThePreparation() {
    static Preparation p;
    return p;
}

void Prepare() {
    const auto start = std::chrono::steady_clock::now();
    // The return values are dropped: these calls are made for the results they leave ready for
    // later callers.
    for (const SoundRecipe& r : GameSoundRecipes()) GameSound(r.name);
    GameMusic();
    PaintedIcons();
    PaintedPetIcons();
    PaintSitePictures();
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    Log::Info("sounds synthesised and pictures painted during the splash in {:.0f} ms", ms);
}

}  // namespace

void StartPreparing(World& world) {
    Preparation& p = ThePreparation();
    std::lock_guard lock(p.mutex);
    if (p.started) return;
    p.started = true;
    // Without threads the work is done here, before the call returns.
    if constexpr (!HAS_THREADS) {
        Prepare();
        return;
    }
    p.worker = std::thread(Prepare);
    world.AtTeardown(FinishPreparing);
}

void FinishPreparing() {
    Preparation& p = ThePreparation();
    std::lock_guard lock(p.mutex);
    // Prepare does not take this mutex, so joining under the lock cannot deadlock. After a join
    // the thread is no longer joinable, and further calls return at once.
    if (p.worker.joinable()) p.worker.join();
}

}  // namespace bf::content
