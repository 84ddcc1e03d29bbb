// One engine frame of a busy scene: 5,000 objects that each run an Update, 500 live tweens and
// 200 live routines. The goal is at most 1 ms per frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

using namespace bf;

namespace {

constexpr float DT = 1.0f / 60;

// A small per-frame step, about what a pick-up or a checkpoint does when idle.
struct Spinner : Component {
    float angle = 0;
    void Update() override {
        angle += 90.0f * DT;
        if (angle >= 360.0f) angle -= 360.0f;
    }
};

// Half the routines wake every frame, half wait a second at a time.
struct Ticker : Component {
    int ticks = 0;
    Routine EveryFrame() {
        for (;;) {
            ++ticks;
            co_await NextFrame();
        }
    }
    Routine EverySecond() {
        for (;;) {
            ++ticks;
            co_await WaitSeconds(1.0f);
        }
    }
};

struct BusyScene {
    std::unique_ptr<World> world = std::make_unique<World>(7);

    BusyScene(int objects, int tweens, int routines) {
        Log::SetEcho(false);
        World& w = *world;
        w.Get<Tweens>().SetCapacities(500, 50);
        std::vector<GameObject*> made;
        for (int i = 0; i < objects; ++i) {
            GameObject* go = w.CreateObject("thing");
            go->transform()->SetPosition(Vec3(static_cast<float>(i % 100), 0, static_cast<float>(i / 100)));
            go->AddComponent<Spinner>();
            made.push_back(go);
        }
        // Tweens of every common kind, looping so that they stay live.
        for (int i = 0; i < tweens; ++i) {
            Transform* t = made[static_cast<size_t>(i) % made.size()]->transform();
            Tween tw;
            switch (i % 5) {
                case 0:
                    tw = DOMove(t, t->position() + Vec3(0, 1, 0), 0.7f);
                    break;
                case 1:
                    tw = DOScale(t, 1.2f, 0.5f).SetEase(Ease::OutBack);
                    break;
                case 2:
                    tw = DORotate(t, Vec3(0, 90, 0), 1.0f).SetEase(Ease::Linear);
                    break;
                case 3:
                    tw = DOJump(t, t->position() + Vec3(1, 0, 0), 2, 1, 0.5f);
                    break;
                default: {
                    auto* s = made[static_cast<size_t>(i) % made.size()]->GetComponent<Spinner>();
                    tw = Tweens::To([s] { return s->angle; }, [s](float v) { s->angle = v; }, 180.0f, 0.9f);
                    break;
                }
            }
            tw.SetLoops(-1, LoopType::Yoyo);
        }
        for (int i = 0; i < routines; ++i) {
            auto* ticker = made[static_cast<size_t>(i) * 7 % made.size()]->AddComponent<Ticker>();
            ticker->StartCoroutine(i % 2 ? ticker->EveryFrame() : ticker->EverySecond());
        }
        w.Step(DT);  // everything started
    }
};

void BM_Frame(benchmark::State& state) {
    BusyScene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                    static_cast<int>(state.range(2)));
    for (auto _ : state) scene.world->Step(DT);
    state.counters["tweens"] = scene.world->Get<Tweens>().activeTweens();
    state.counters["routines"] = static_cast<double>(scene.world->routineCount());
}
BENCHMARK(BM_Frame)->Args({5000, 500, 200})->Unit(benchmark::kMicrosecond);
// The parts alone, to see where the time goes.
BENCHMARK(BM_Frame)->Args({5000, 0, 0})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame)->Args({500, 500, 0})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame)->Args({500, 0, 200})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
