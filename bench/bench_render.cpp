// One drawn frame of a full dig site at the phone's portrait size (540 x 1170): a pit of 1,500
// dirt blocks (three layers of 20 x 25), 50 diggers composed of ten parts each, 300 small bones
// with blob shadows, a guidance line and a HUD of 20 rich-text labels over a few panels. The goal
// is at most 10 ms per frame on the machine's software renderer (Mesa llvmpipe); every frame
// waits until the drawing is done.
//
// Runs without a display through SDL's offscreen driver (or under xvfb-run). llvmpipe shades
// vertices on the calling thread and pixels on LP_NUM_THREADS threads (one per core by default):
// LP_NUM_THREADS=0 measures the whole frame's work on one core, free of the machine's load.
#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "engine/render/ProceduralTexture.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteRegistry.h"
#include "engine/ui/Text.h"

using namespace bf;

namespace {

constexpr float DT = 1.0f / 60;
// The pit holds a short stack of layers (a finished layer is recycled to the bottom).
constexpr int PIT_X = 20, PIT_Z = 25, LAYERS = 3;  // 1,500 blocks
constexpr int DIGGERS = 50;
constexpr int BONES = 300;
constexpr int LABELS = 20;

Model Digger(const MaterialRef& material) {
    const Color shirt(0.2f, 0.45f, 0.85f, 1), skin(0.95f, 0.75f, 0.6f, 1), helmet(1, 0.8f, 0.1f, 1),
        boots(0.3f, 0.2f, 0.1f, 1), steel(0.7f, 0.72f, 0.75f, 1), wood(0.55f, 0.35f, 0.15f, 1);
    Model m("Digger", material);
    // Only the head, which the eye reads first, gets the finer cut.
    m.detail = MeshDetail::Low;
    int body = m.Add("Body", PrimitiveType::Capsule, Vec3(0, 0.95f, 0), Vec3(0.6f, 0.45f, 0.5f), shirt);
    m.parts[static_cast<size_t>(body)].castShadows = true;
    m.detail = MeshDetail::Normal;
    m.Add("Head", PrimitiveType::Sphere, Vec3(0, 1.6f, 0), Vec3(0.45f), skin);
    m.detail = MeshDetail::Low;
    m.Add("Brim", PrimitiveType::Cylinder, Vec3(0, 1.78f, 0), Vec3(0.55f, 0.03f, 0.55f), helmet);
    m.Add("Crown", PrimitiveType::Cone, Vec3(0, 1.9f, 0), Vec3(0.45f, 0.25f, 0.45f), helmet);
    m.Add("ArmLeft", PrimitiveType::Capsule, Vec3(-0.4f, 1.0f, 0), Vec3(0.16f, 0.28f, 0.16f), shirt);
    int arm =
        m.Add("ArmRight", PrimitiveType::Capsule, Vec3(0.4f, 1.0f, 0), Vec3(0.16f, 0.28f, 0.16f), shirt);
    m.Add("LegLeft", PrimitiveType::Cylinder, Vec3(-0.15f, 0.3f, 0), Vec3(0.2f, 0.3f, 0.2f), boots);
    m.Add("LegRight", PrimitiveType::Cylinder, Vec3(0.15f, 0.3f, 0), Vec3(0.2f, 0.3f, 0.2f), boots);
    int handle = m.Add("Handle", PrimitiveType::Cylinder, Vec3(0, -0.6f, 0.5f), Vec3(0.4f, 0.6f, 0.4f), wood,
                       arm, Vec3(90, 0, 0));
    m.Add("Pick", PrimitiveType::Box, Vec3(0, 1, 0), Vec3(4, 0.3f, 0.6f), steel, handle);
    return m;
}

Model Bone() {
    const Color ivory(0.95f, 0.92f, 0.82f, 1);
    Model m("Bone");
    m.detail = MeshDetail::Low;
    m.Add("Shaft", PrimitiveType::Cylinder, Vec3(0), Vec3(0.12f, 0.25f, 0.12f), ivory, -1, Vec3(0, 0, 90));
    for (float x : {-0.25f, 0.25f})
        for (float z : {-0.05f, 0.05f})
            m.Add("Knob", PrimitiveType::Sphere, Vec3(x, 0, z), Vec3(0.14f), ivory);
    return m;
}

struct DigSite {
    Window window;
    std::unique_ptr<World> world;
    Renderer* renderer = nullptr;
    bool ok = false;

    DigSite() {
        Log::SetEcho(false);
        Screen::width = Screen::DEFAULT_WIDTH;
        Screen::height = Screen::DEFAULT_HEIGHT;
        WindowOptions o;
        o.visible = false;
        o.resizable = false;
        o.allowOffscreen = true;
        if (!window.Open(o)) return;
        world = std::make_unique<World>(3);
        World& w = *world;
        renderer = &w.Get<Renderer>();
        if (!renderer->AttachContext()) return;
        Build(w);
        ok = true;
    }
    ~DigSite() {
        world.reset();
        window.Close();
    }

    MeshRenderer* Add(World& w, const std::string& name, MeshRef mesh, MaterialRef material, const Vec3& at,
                      const Vec3& scale = Vec3(1)) {
        GameObject* go = w.CreateObject(name);
        go->transform()->SetPosition(at);
        go->transform()->SetLocalScale(scale);
        auto* r = go->AddComponent<MeshRenderer>();
        r->mesh = std::move(mesh);
        r->material = std::move(material);
        return r;
    }

    void Build(World& w) {
        Random& rng = w.random();
        // The pit's top is at y 0, centred on the origin; the site's ground around it.
        auto grass = std::make_shared<Material>("grass");
        grass->mainTexture = ProceduralTexture::Grass();
        grass->mainTextureScale = Vec2(8);
        // The ground around the pit: four strips that leave the pit's hole open.
        const float hx = PIT_X / 2.0f, hz = PIT_Z / 2.0f, far = 30.0f;
        Add(w, "Ground", Mesh::Primitive(PrimitiveType::Plane), grass, Vec3(0, 0, (hz + far) / 2),
            Vec3(2 * far, 1, far - hz));
        Add(w, "Ground", Mesh::Primitive(PrimitiveType::Plane), grass, Vec3(0, 0, -(hz + far) / 2),
            Vec3(2 * far, 1, far - hz));
        Add(w, "Ground", Mesh::Primitive(PrimitiveType::Plane), grass, Vec3((hx + far) / 2, 0, 0),
            Vec3(far - hx, 1, 2 * hz));
        Add(w, "Ground", Mesh::Primitive(PrimitiveType::Plane), grass, Vec3(-(hx + far) / 2, 0, 0),
            Vec3(far - hx, 1, 2 * hz));

        auto dirt = std::make_shared<Material>("dirt");
        dirt->mainTexture = ProceduralTexture::Dirt();
        MeshRef box = Mesh::Primitive(PrimitiveType::Box);
        for (int layer = 0; layer < LAYERS; ++layer) {
            // Deeper layers darken; a colour override keeps them all in the material's draw call.
            const float shade = 1.0f - 0.03f * static_cast<float>(layer);
            for (int x = 0; x < PIT_X; ++x)
                for (int z = 0; z < PIT_Z; ++z) {
                    const Vec3 at(static_cast<float>(x) - PIT_X / 2.0f + 0.5f,
                                  0.01f - 0.5f - static_cast<float>(layer),
                                  static_cast<float>(z) - PIT_Z / 2.0f + 0.5f);
                    Add(w, "Dirt", box, dirt, at)->SetColor(Material::COLOR, Color(shade, shade, shade, 1));
                }
        }

        auto characters = std::make_shared<Material>("characters");
        const Model digger = Digger(characters);
        for (int i = 0; i < DIGGERS; ++i) {
            GameObject* d = digger.Build(w);
            d->transform()->SetPosition(Vec3(rng.Range(-12.0f, 12.0f), 0.01f, rng.Range(-12.0f, 12.0f)));
            d->transform()->SetEulerAngles(Vec3(0, rng.Range(0.0f, 360.0f), 0));
        }

        auto bone = std::make_shared<Material>("bone");
        bone->mainTexture = ProceduralTexture::Bone();
        MeshRef boneMesh = Bone().Bake();
        for (int i = 0; i < BONES; ++i) {
            MeshRenderer* r = Add(w, "Bone", boneMesh, bone,
                                  Vec3(rng.Range(-12.0f, 12.0f), 0.08f, rng.Range(-12.0f, 12.0f)));
            r->transform()->SetEulerAngles(Vec3(0, rng.Range(0.0f, 360.0f), 0));
            r->castShadows = true;
        }

        auto* path = w.CreateObject("GuidancePath")->AddComponent<LineRenderer>();
        const Vec3 points[] = {{0, 0.05f, 0}, {3, 0.05f, 2}, {6, 0.05f, 6}, {6, 0.05f, 10}};
        path->SetPositions(points);
        path->SetWidth(0.3f);
        path->SetColor(Color(1, 1, 1, 0.7f));

        GameObject* cam = w.CreateObject("Main Camera");
        cam->tag = Camera::MAIN_TAG;
        cam->transform()->SetPosition(Vec3(0, 14, -10));
        cam->transform()->SetEulerAngles(Vec3(52, 0, 0));
        cam->AddComponent<Camera>()->fieldOfView = 50;
        GameObject* sun = w.CreateObject("Sun");
        sun->transform()->SetEulerAngles(Vec3(50, 30, 0));
        sun->AddComponent<Light>();

        BuildHud(w);
    }

    void BuildHud(World& w) {
        SpriteRegistry::Register(std::make_shared<Sprite>(
            "bench_coin", std::make_shared<Texture>("coin", 16, 16, Color(1, 0.8f, 0, 1))));
        GameObject* hud = w.CreateObject("HUD");
        hud->AddComponent<Canvas>();
        hud->AddComponent<CanvasScaler>()->referenceResolution = Vec2(1080, 2340);
        auto place = [&](const std::string& name, Vec2 topLeft, Vec2 size) {
            RectTransform* r = RectTransform::Of(w.CreateObject(name, hud->transform()));
            r->Place(Vec2(0, 1), Vec2(topLeft.x, -topLeft.y), size, Vec2(0, 1));
            return r->gameObject();
        };
        for (int i = 0; i < 4; ++i) {
            auto* panel = place("Panel", Vec2(40, 40 + 140 * static_cast<float>(i)), Vec2(480, 120))
                              ->AddComponent<Image>();
            panel->color = Color(0, 0, 0, 0.4f);
        }
        for (int i = 0; i < LABELS; ++i) {
            const float x = i < 10 ? 60.0f : 580.0f, y = 50.0f + 100.0f * static_cast<float>(i % 10);
            auto* label = place("Label", Vec2(x, y), Vec2(460, 90))->AddComponent<Text>();
            label->fontSize = 56;
            label->alignment = TextAlignment::Left;
            label->text = i % 3 == 0   ? fmt::format("{} <sprite name=bench_coin>", 1250 * (i + 1))
                          : i % 3 == 1 ? fmt::format("<color=#FFD54F>Depth</color> {}", i)
                                       : fmt::format("Helper <color=green>{}</color>/4", i % 5);
        }
    }
};

DigSite& Site() {
    static DigSite site;
    return site;
}

// The whole frame: the engine's step (UI layout, culling, batching) and the drawing, finished.
void BM_DigSiteFrame(benchmark::State& state) {
    DigSite& site = Site();
    if (!site.ok) {
        state.SkipWithError("no GL context: the offscreen video driver and Mesa are needed");
        return;
    }
    for (auto _ : state) {
        site.world->Step(DT);
        site.window.Present();
        site.renderer->Finish();
    }
    // BF_BENCH_SCREENSHOT=FILE keeps a picture of the scene to look at.
    if (const char* shot = std::getenv("BF_BENCH_SCREENSHOT")) {
        site.world->Step(DT);
        std::vector<uint8_t> px;
        int w = 0, h = 0;
        if (site.renderer->ReadPixels(px, w, h)) Renderer::WritePng(shot, w, h, px);
    }
    const RenderStats& s = site.renderer->stats();
    state.counters["drawCalls"] = s.drawCalls;
    state.counters["instances"] = s.instances;
    state.counters["shadows"] = s.shadows;
    state.counters["renderers"] = static_cast<double>(site.renderer->rendererCount());
}
BENCHMARK(BM_DigSiteFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The CPU's share alone: working out the frame plan.
void BM_DigSiteFramePlan(benchmark::State& state) {
    DigSite& site = Site();
    if (!site.ok) {
        state.SkipWithError("no GL context");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(&site.renderer->BuildFrame(Screen::width, Screen::height));
}
BENCHMARK(BM_DigSiteFramePlan)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
