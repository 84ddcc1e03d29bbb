#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "support/CaseNames.h"
#include "tests/engine/ui/UiFixture.h"

using namespace bf;
using bf::test::UiFixture;

namespace {

// A 400 x 300 screen holds a 200 x 100 panel centred on it (x 100..300, y 100..200). In its
// upper-right corner sits a 40 x 20 box, 10 in from the right and 5 down from the top (x
// 250..290, y 175..195); a badge sits on the box's lower-left corner. A second, empty panel
// 120 x 60 lies in the screen's lower-left corner. Everything is laid out for a few frames
// first; then something changes and one more frame runs.
struct Scene {
    World* world;
    Canvas* canvas;
    CanvasScaler* scaler;
    RectTransform* panel;
    RectTransform* box;
    RectTransform* badge;
    RectTransform* corner;
};

// Grows the panel to 300 x 200 during a frame's Update, after that frame's first layout.
class PanelGrower : public Component {
  public:
    RectTransform* panel = nullptr;
    void Update() override {
        if (panel) panel->SetSizeDelta(Vec2(300, 200));
        panel = nullptr;
    }
};

struct ChangeCase {
    const char* what;
    std::function<void(Scene&)> change;  // what happens before the frame that shows it
    Vec2 badgeAt;                        // the badge's screen point after that frame
    Vec2 boxSize;
};

void PrintTo(const ChangeCase& c, std::ostream* os) {
    *os << c.what;
}

const ChangeCase CHANGE_CASES[] = {
    // Panel 50..350 x 50..250: the box's lower-left corner at (300, 225).
    {"the panel grows", [](Scene& s) { s.panel->SetSizeDelta(Vec2(300, 200)); }, {300, 225}, {40, 20}},
    {"the panel grows during a frame",
     [](Scene& s) { s.panel->gameObject()->AddComponent<PanelGrower>()->panel = s.panel; },
     {300, 225},
     {40, 20}},
    // Panel pivot at its lower-left: 200..400 x 150..250.
    {"the panel's pivot moves", [](Scene& s) { s.panel->SetPivot(Vec2(0.0f)); }, {350, 225}, {40, 20}},
    // Panel anchored to the screen's right edge, centred on it: 300..500 x 100..200.
    {"the panel's anchors move", [](Scene& s) { s.panel->SetAnchors(Vec2(1.0f, 0.5f)); }, {450, 175}, {40, 20}},
    {"the box grows", [](Scene& s) { s.box->SetSizeDelta(Vec2(80, 40)); }, {210, 155}, {80, 40}},
    {"the box takes its picture's size",
     [](Scene& s) {
         auto* img = s.box->gameObject()->AddComponent<Image>();
         img->sprite = std::make_shared<Sprite>("wide", std::make_shared<Texture>("wide", 80, 40));
         img->SetNativeSize();
     },
     {210, 155},
     {80, 40}},
    // Panel 300..500 x 250..350.
    {"the screen grows",
     [](Scene&) {
         Screen::width = 800;
         Screen::height = 600;
     },
     {450, 325},
     {40, 20}},
    // Two pixels a unit: the canvas is 200 x 150 units, the box's corner at (150, 100) units.
    {"the canvas scale doubles", [](Scene& s) { s.scaler->scaleFactor = 2.0f; }, {300, 200}, {40, 20}},
    {"the box is shown again after the panel grew",
     [](Scene& s) {
         s.box->gameObject()->SetActive(false);
         s.world->Step(1.0f / 60.0f);
         s.panel->SetSizeDelta(Vec2(300, 200));
         s.world->Step(1.0f / 60.0f);
         s.box->gameObject()->SetActive(true);
     },
     {300, 225},
     {40, 20}},
    {"the canvas is switched on again after the panel grew",
     [](Scene& s) {
         s.canvas->SetEnabled(false);
         s.panel->SetSizeDelta(Vec2(300, 200));
         s.world->Step(1.0f / 60.0f);
         s.canvas->SetEnabled(true);
     },
     {300, 225},
     {40, 20}},
    // In the corner panel (0..120 x 0..60): the box's lower-left corner at (70, 35).
    {"the box moves to the other panel",
     [](Scene& s) { s.box->transform()->SetParent(s.corner->transform(), false); },
     {70, 35},
     {40, 20}},
};

}  // namespace

class LayoutChange : public UiFixture, public testing::WithParamInterface<ChangeCase> {};

TEST_P(LayoutChange, ShowsAfterTheNextFrame) {
    const ChangeCase& c = GetParam();
    SetScreen(400, 300);
    Canvas* canvas = MakeCanvas();
    auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
    RectTransform* panel = MakeRect("Panel", canvas->transform(), Vec2(0.5f), Vec2(0.0f), Vec2(200, 100));
    RectTransform* box = MakeRect("Box", panel->transform(), Vec2(1.0f), Vec2(-10, -5), Vec2(40, 20), Vec2(1.0f));
    RectTransform* badge = MakeRect("Badge", box->transform(), Vec2(0.0f), Vec2(0.0f), Vec2(8, 8));
    RectTransform* corner = MakeRect("Corner", canvas->transform(), Vec2(0.0f), Vec2(0.0f), Vec2(120, 60), Vec2(0.0f));
    for (int i = 0; i < 3; ++i) Step();
    ASSERT_EQ(Vec2(badge->transform()->position()), Vec2(250, 175));

    Scene scene{&world, canvas, scaler, panel, box, badge, corner};
    c.change(scene);
    Step();
    EXPECT_EQ(Vec2(badge->transform()->position()), c.badgeAt);
    EXPECT_EQ(box->rect().size, c.boxSize);
    // And it stays there while nothing else changes.
    Step();
    EXPECT_EQ(Vec2(badge->transform()->position()), c.badgeAt);
}

INSTANTIATE_TEST_SUITE_P(Changes, LayoutChange, testing::ValuesIn(CHANGE_CASES), bf::test::NameFromWhat{});

// A name tag over a helper: a world-space canvas 200 x 100 units, a price in its upper-right
// corner. The tag grows to 400 x 200 and the price follows; the helper walks on and the tag
// with it.
TEST_F(UiFixture, AWorldTagsCornerFollowsTheTagAsItGrowsAndMoves) {
    GameObject* helper = world.CreateObject("Helper");
    GameObject* tagGo = world.CreateObject("Tag", helper->transform());
    Canvas* tag = tagGo->AddComponent<Canvas>();
    tag->SetRenderMode(Canvas::RenderMode::WorldSpace);
    tag->rectTransform()->SetSizeDelta(Vec2(200, 100));
    RectTransform* price = MakeRect("Price", tagGo->transform(), Vec2(1.0f), Vec2(0.0f), Vec2(20, 10), Vec2(1.0f));
    Step();
    EXPECT_EQ(price->transform()->position(), Vec3(100, 50, 0));
    tag->rectTransform()->SetSizeDelta(Vec2(400, 200));
    Step();
    EXPECT_EQ(price->transform()->position(), Vec3(200, 100, 0));
    helper->transform()->SetPosition(Vec3(5, 0, 0));
    Step();
    EXPECT_EQ(price->transform()->position(), Vec3(205, 100, 0));
}
