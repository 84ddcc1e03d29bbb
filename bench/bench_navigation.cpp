// Navigation in a late-game world: four dig sites, each with a ground surface round its pit and
// the pit's thin surface over the layer under the active one, three layers of 10 x 10 static dirt
// blocks per pit, 20 agents walking (three helpers in every pit, two pets on every ground) and
// 300 resting bones. Goals: physics plus navigation at most 1 ms per 1/60 s frame; one site's
// surfaces rebuilt in at most 20 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

using namespace bf;

namespace {

constexpr float DT = 1.0f / 60;
constexpr int SITES = 4;
constexpr float SITE_SPACING = 48.0f;
constexpr float GROUND = 30.0f;  // each site's ground is GROUND x GROUND round its pit
constexpr int PIT = 10;          // blocks per pit side
constexpr float BLOCK = 1.0f;
constexpr int LAYERS = 3;

GameObject* Box(World& w, Transform* parent, const char* name, const Vec3& center, const Vec3& size) {
    GameObject* go = w.CreateObject(name, parent);
    go->transform()->SetPosition(center);
    go->AddComponent<BoxCollider>()->SetSize(size);
    return go;
}

struct Walker {
    NavMeshAgent* agent;
    bool inPit;
    int site;
};

struct Site {
    NavMeshSurface* ground = nullptr;
    NavMeshSurface* pit = nullptr;
    Vec3 origin{0.0f};
};

struct LateGameWorld {
    std::unique_ptr<World> world = std::make_unique<World>(11);
    std::vector<Site> sites;
    std::vector<Walker> walkers;

    LateGameWorld() {
        Log::SetEcho(false);
        World& w = *world;
        const float half = GROUND * 0.5f;
        const float pitHalf = PIT * BLOCK * 0.5f;
        for (int s = 0; s < SITES; ++s) {
            Site site;
            site.origin = Vec3(static_cast<float>(s) * SITE_SPACING, 0, 0);
            // Ground: four slabs round the pit, their tops at y = 0, and a wall on the far side.
            GameObject* g = w.CreateObject("site");
            g->transform()->SetPosition(site.origin);
            site.ground = g->AddComponent<NavMeshSurface>();
            const float side = half - pitHalf;
            Box(w, g->transform(), "groundFront", site.origin + Vec3(0, -0.5f, -(pitHalf + side * 0.5f)),
                Vec3(GROUND, 1, side));
            Box(w, g->transform(), "groundBack", site.origin + Vec3(0, -0.5f, pitHalf + side * 0.5f),
                Vec3(GROUND, 1, side));
            Box(w, g->transform(), "groundLeft", site.origin + Vec3(-(pitHalf + side * 0.5f), -0.5f, 0),
                Vec3(side, 1, PIT * BLOCK));
            Box(w, g->transform(), "groundRight", site.origin + Vec3(pitHalf + side * 0.5f, -0.5f, 0),
                Vec3(side, 1, PIT * BLOCK));
            Box(w, g->transform(), "wall", site.origin + Vec3(0, 1, half - 2), Vec3(12, 2, 1));
            // The pit: three layers of blocks, the active one on top with its upper faces at y = 0.
            GameObject* pit = w.CreateObject("pit");
            for (int l = 0; l < LAYERS; ++l) {
                GameObject* layer = w.CreateObject("layer", pit->transform());
                for (int x = 0; x < PIT; ++x)
                    for (int z = 0; z < PIT; ++z)
                        Box(w, layer->transform(), "dirt",
                            site.origin + Vec3(-pitHalf + (x + 0.5f) * BLOCK, -(l + 0.5f) * BLOCK,
                                               -pitHalf + (z + 0.5f) * BLOCK),
                            Vec3(BLOCK));
            }
            GameObject* pitNav = w.CreateObject("pitNav", pit->transform());
            pitNav->transform()->SetPosition(site.origin + Vec3(0, -BLOCK, 0));
            site.pit = pitNav->AddComponent<NavMeshSurface>();
            site.pit->collectObjects = NavCollectObjects::Volume;
            site.pit->center = Vec3(0.0f);
            site.pit->size = Vec3(PIT * BLOCK, 0.1f, PIT * BLOCK);
            site.ground->BuildNavMesh();
            site.pit->BuildNavMesh();
            sites.push_back(site);

            for (int i = 0; i < 5; ++i) {
                const bool inPit = i < 3;
                Vec3 at = inPit ? site.origin + Vec3(-3.0f + 3.0f * i, -BLOCK, 0)
                                : site.origin + Vec3(-10.0f + 20.0f * (i - 3), 0, -12);
                GameObject* go = w.CreateObject(inPit ? "helper" : "pet");
                go->transform()->SetPosition(at);
                auto* agent = go->AddComponent<NavMeshAgent>();
                agent->speed = inPit ? 3.0f : 5.0f;
                agent->acceleration = 20.0f;
                agent->radius = 0.4f;
                walkers.push_back({agent, inPit, s});
            }
            // Resting bones on the ground, asleep after the first second.
            for (int b = 0; b < 300 / SITES; ++b) {
                GameObject* bone = w.CreateObject("bone");
                bone->transform()->SetPosition(site.origin +
                                               Vec3(-12.0f + static_cast<float>(b % 15) * 1.7f, 0.25f,
                                                    -13.5f + static_cast<float>(b / 15) * 0.6f));
                bone->AddComponent<SphereCollider>()->SetRadius(0.25f);
                bone->AddComponent<Rigidbody>();
            }
        }
        for (Walker& wk : walkers) Retarget(wk);
        w.Run(2.0f);
    }

    void Retarget(Walker& wk) {
        Random& r = world->random();
        const Site& site = sites[static_cast<size_t>(wk.site)];
        Vec3 goal;
        if (wk.inPit) {
            goal = site.origin + Vec3(r.Range(-4.5f, 4.5f), -BLOCK, r.Range(-4.5f, 4.5f));
        } else {
            // Somewhere on the ground ring, round the pit.
            float a = r.Range(0.0f, 2.0f * Math::PI);
            float d = r.Range(7.0f, 13.0f);
            goal = site.origin + Vec3(std::cos(a) * d, 0, std::sin(a) * d);
        }
        wk.agent->SetDestination(goal);
    }

    void KeepWalking() {
        for (Walker& wk : walkers)
            if (wk.agent->remainingDistance() < 0.5f) Retarget(wk);
    }
};

// One whole frame of the world: physics, the agents, everything else that runs in a frame.
void BM_LateGameFrame(benchmark::State& state) {
    LateGameWorld world;
    for (auto _ : state) {
        world.KeepWalking();
        world.world->Step(DT);
    }
    // Every agent should be on its surface and most of them on the move.
    int onMesh = 0, moving = 0;
    for (const Walker& wk : world.walkers) {
        onMesh += wk.agent->isOnNavMesh() ? 1 : 0;
        moving += glm::length(wk.agent->velocity()) > 0.5f ? 1 : 0;
    }
    state.counters["onMesh"] = onMesh;
    state.counters["moving"] = moving;
}
BENCHMARK(BM_LateGameFrame)->Unit(benchmark::kMillisecond);

// The navigation's share of a frame: moving the 20 agents.
void BM_NavigationFrame(benchmark::State& state) {
    LateGameWorld world;
    Navigation& nav = world.world->Get<Navigation>();
    for (auto _ : state) {
        world.KeepWalking();
        nav.OnPhase(Phase::Update, DT);
    }
}
BENCHMARK(BM_NavigationFrame)->Unit(benchmark::kMillisecond);

// The physics' share of a frame in the same world.
void BM_PhysicsFrame(benchmark::State& state) {
    LateGameWorld world;
    Physics& physics = world.world->Get<Physics>();
    for (auto _ : state) physics.OnPhase(Phase::Physics, DT);
}
BENCHMARK(BM_PhysicsFrame)->Unit(benchmark::kMillisecond);

// A finished layer moves down and the pit's surface is baked again, with its helpers on it.
void BM_RebuildPitSurface(benchmark::State& state) {
    LateGameWorld world;
    NavMeshSurface* pit = world.sites[1].pit;
    for (auto _ : state) benchmark::DoNotOptimize(pit->BuildNavMesh());
    state.counters["polys"] = pit->polygonCount();
}
BENCHMARK(BM_RebuildPitSurface)->Unit(benchmark::kMillisecond);

// Every surface of one site, the way a site rebuilds when it opens.
void BM_RebuildSiteSurfaces(benchmark::State& state) {
    LateGameWorld world;
    Site& site = world.sites[1];
    for (auto _ : state) {
        benchmark::DoNotOptimize(site.ground->BuildNavMesh());
        benchmark::DoNotOptimize(site.pit->BuildNavMesh());
    }
    state.counters["polys"] = site.ground->polygonCount() + site.pit->polygonCount();
}
BENCHMARK(BM_RebuildSiteSurfaces)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
