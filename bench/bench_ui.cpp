// The UI's share of a frame with the game's HUD: 20 rich-text labels (counters with inline
// icons, coloured and sized level-up lines) on a scaled phone canvas, their backgrounds, and
// the floating joystick. The goal is well under 1 ms per frame for the whole HUD.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "content/Icons.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RichText.h"
#include "engine/ui/SpriteRegistry.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UISystem.h"

using namespace bf;

namespace {

constexpr int LABELS = 20;

// What the HUD's labels say, by kind: counters, site label and depth, level-up lines.
std::string LabelText(int i, int frame) {
    switch (i % 5) {
        case 0:
            return std::to_string(1000 + frame * 7 + i) + "<sprite name=ui_goldicon>";
        case 1:
            return "HOLE " + std::to_string(i / 5 + 1);
        case 2:
            return std::to_string(frame % 100) + "/100";
        case 3:
            return "LEVEL " + std::to_string(i) + " \n <color=white><size= 85>LEVEL UP!</size></color>";
        default:
            return "<size= 82>30 <sprite name=ui_arrow> <color=\"green>33</size></color>\n Carry Capacity ";
    }
}

struct Hud {
    World world{3};
    std::vector<Text*> labels;

    Hud() {
        Log::SetEcho(false);
        Screen::width = Screen::DEFAULT_WIDTH;
        Screen::height = Screen::DEFAULT_HEIGHT;
        content::RegisterIcons();
        GameObject* canvasGo = world.CreateObject("HUD");
        canvasGo->AddComponent<Canvas>();
        auto* scaler = canvasGo->AddComponent<CanvasScaler>();
        scaler->referenceResolution = Vec2(1080, 1920);
        scaler->matchWidthOrHeight = 0.5f;
        for (int i = 0; i < LABELS; ++i) {
            GameObject* panel = world.CreateObject("Panel", canvasGo->transform());
            auto* r = RectTransform::Of(panel);
            r->Place(Vec2(0.5f, 1.0f),
                     Vec2(static_cast<float>(i % 2) * 500 - 250, -100.0f - 90.0f * static_cast<float>(i / 2)),
                     Vec2(480, 84));
            auto* back = panel->AddComponent<Image>();
            back->sprite = SpriteRegistry::Find(content::ICON_ROUNDED_BOX);
            back->color = Color(0.1f, 0.07f, 0.05f, 0.55f);
            GameObject* labelGo = world.CreateObject("Label", panel->transform());
            RectTransform::Of(labelGo)->Stretch();
            auto* t = labelGo->AddComponent<Text>();
            t->fontSize = 44;
            t->text = LabelText(i, 0);
            labels.push_back(t);
        }
        world.Step(1.0f / 60.0f);
    }
};

// Every label's text changes (counters ticking every frame): parse, lay out and build the
// HUD's draw list.
void BM_HudLabelsChangingEveryFrame(benchmark::State& state) {
    Hud hud;
    UiDrawList list;
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (int i = 0; i < LABELS; ++i) hud.labels[static_cast<size_t>(i)]->text = LabelText(i, frame);
        UISystem& ui = UISystem::Of(hud.world);
        ui.Layout();
        list.Clear();
        ui.BuildDrawList(list);
        benchmark::DoNotOptimize(list.vertices().data());
    }
    state.counters["vertices"] = static_cast<double>(list.vertices().size());
    state.counters["draws"] = static_cast<double>(list.commands().size());
}
BENCHMARK(BM_HudLabelsChangingEveryFrame)->Unit(benchmark::kMicrosecond);

// Nothing changes: the layouts are cached and only the draw list is built.
void BM_HudLabelsUnchanged(benchmark::State& state) {
    Hud hud;
    UiDrawList list;
    for (auto _ : state) {
        UISystem& ui = UISystem::Of(hud.world);
        ui.Layout();
        list.Clear();
        ui.BuildDrawList(list);
        benchmark::DoNotOptimize(list.vertices().data());
    }
}
BENCHMARK(BM_HudLabelsUnchanged)->Unit(benchmark::kMicrosecond);

// The text work alone: parse and lay out the 20 labels' texts with the label font.
void BM_ParseAndLayOut20Labels(benchmark::State& state) {
    FontRef font = Font::Default();
    content::RegisterIcons();
    TextLayout::Settings st{Rect{Vec2(-240, -42), Vec2(480, 84)}, TextAlignment::Center, true, 1.0f};
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (int i = 0; i < LABELS; ++i) {
            auto items = RichText::Parse(LabelText(i, frame), 44.0f, SpriteRegistry::Contains);
            auto r = TextLayout::Layout(items, font.get(), st);
            benchmark::DoNotOptimize(r.glyphs.data());
        }
    }
}
BENCHMARK(BM_ParseAndLayOut20Labels)->Unit(benchmark::kMicrosecond);

// Painting the game's icon set, once at start-up.
void BM_PaintIconSet(benchmark::State& state) {
    for (auto _ : state) {
        auto sprites = content::PaintIcons();
        benchmark::DoNotOptimize(sprites.data());
    }
    state.counters["icons"] = static_cast<double>(content::IconNames().size());
}
BENCHMARK(BM_PaintIconSet)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
