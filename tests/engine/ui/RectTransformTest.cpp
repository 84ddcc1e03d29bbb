/*
 * Checks where anchored rectangles land on a canvas and how a canvas scales with its screen. Two
 * table-driven suites do the arithmetic: one places an element inside a centred panel and reads
 * its world corners, the other sets a scaler and compares the canvas's scale, its size and one
 * element near a corner. The remaining tests change the transform, the screen or the offsets and
 * check which values follow and which stay. A layout pass, forced or run by a frame, has to come
 * between building the elements and first reading their positions.
 */
#include <gtest/gtest.h>

#include <glm/gtx/string_cast.hpp>

#include "support/CaseNames.h"
#include "tests/engine/ui/UiFixture.h"

using namespace bf;
using bf::test::UiFixture;

namespace {

// The size is sizeDelta plus the span between the anchors: "stretched with margins" spans the
// whole 200 x 100 panel, and (-20, -10) leaves 180 x 90.
struct LayoutCase {
    const char* what;
    // The pivot lands at anchoredPosition from the anchor point. In "upper-right corner" that is
    // (300, 200) + (-10, -5) = (290, 195), and a pivot of (1, 1) puts the lower-left corner 50 x
    // 20 further back, at (240, 175). Between spread anchors the pivot also picks the reference
    // point, so "stretched and grown" with pivot (0, 1) starts from the panel's upper-left corner.
    Vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    Vec2 expectLowerLeft, expectSize;  // in screen-canvas units, lower-left origin
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// the type it prints.
void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.what;
}

// A 400 x 300 screen at scale 1 holds a 200 x 100 panel centred on it (x 100..300, y 100..200);
// each case places one element inside the panel.
const LayoutCase LAYOUT_CASES[] = {
    {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {50, 20}, {0, 0}, {175, 140}, {50, 20}},
    {"lower-left corner", {0, 0}, {0, 0}, {0, 0}, {50, 20}, {10, 5}, {110, 105}, {50, 20}},
    {"upper-right corner", {1, 1}, {1, 1}, {1, 1}, {50, 20}, {-10, -5}, {240, 175}, {50, 20}},
    {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -10}, {0, 0}, {110, 105}, {180, 90}},
    {"stretched across, bottom pivot",
     {0, 0.5f},
     {1, 0.5f},
     {0.5f, 0},
     {0, 30},
     {0, 10},
     {100, 160},
     {200, 30}},
    {"middle half", {0.25f, 0.25f}, {0.75f, 0.75f}, {0, 0}, {0, 0}, {0, 0}, {150, 125}, {100, 50}},
    {"pivot at lower-right", {0.5f, 0.5f}, {0.5f, 0.5f}, {1, 0}, {40, 40}, {0, 0}, {160, 150}, {40, 40}},
    {"stretched and grown", {0, 0}, {1, 1}, {0, 1}, {20, 0}, {-5, 0}, {95, 100}, {220, 100}},
};

}  // namespace

// The fixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class RectLayout : public UiFixture, public testing::WithParamInterface<LayoutCase> {};

TEST_P(RectLayout, PlacesTheRectangle) {
    const LayoutCase& c = GetParam();
    SetScreen(400, 300);
    Canvas* canvas = MakeCanvas();
    RectTransform* panel = MakeRect("Panel", canvas->transform(), Vec2(0.5f), Vec2(0.0f), Vec2(200, 100));
    GameObject* go = world.CreateObject("Element", panel->transform());
    auto* r = RectTransform::Of(go);
    r->SetAnchorMin(c.anchorMin);
    r->SetAnchorMax(c.anchorMax);
    r->SetPivot(c.pivot);
    r->SetSizeDelta(c.sizeDelta);
    r->SetAnchoredPosition(c.anchoredPosition);
    // Lays out at once, without running a frame of the world.
    Canvas::ForceUpdateCanvases();
    // Corner 0 is the lower-left and corner 2 the upper-right. Their difference is the size only
    // because nothing here is rotated.
    auto corners = r->GetWorldCorners();
    EXPECT_NEAR(corners[0].x, c.expectLowerLeft.x, 1e-3f);
    EXPECT_NEAR(corners[0].y, c.expectLowerLeft.y, 1e-3f);
    EXPECT_NEAR(corners[2].x - corners[0].x, c.expectSize.x, 1e-3f);
    EXPECT_NEAR(corners[2].y - corners[0].y, c.expectSize.y, 1e-3f);
    // The layout reads the anchored position and must hand it back exactly, hence no tolerance.
    EXPECT_EQ(r->anchoredPosition(), c.anchoredPosition);
}

INSTANTIATE_TEST_SUITE_P(Anchors, RectLayout, testing::ValuesIn(LAYOUT_CASES), bf::test::NameFromWhat{});

namespace {
struct ScalerCase {
    const char* what;
    int width, height;
    CanvasScaler::ScaleMode mode;
    // 0 follows the width, 1 the height, and values between blend the two ratios in log space: for
    // 540 x 1170 they are 0.5 and 0.609375, and halfway is the square root of their product, about
    // 0.552.
    float match;
    // Screen pixels for each canvas unit.
    float expectScale;
};
void PrintTo(const ScalerCase& c, std::ostream* os) {
    *os << c.what;
}
constexpr auto WITH_SCREEN = CanvasScaler::ScaleMode::ScaleWithScreenSize;
const ScalerCase SCALER_CASES[] = {
    {"phone, match width", 540, 1170, WITH_SCREEN, 0.0f, 0.5f},
    {"phone, match height", 540, 1170, WITH_SCREEN, 1.0f, 1170.0f / 1920.0f},
    {"phone, halfway in log space", 540, 1170, WITH_SCREEN, 0.5f, 0.55198505f},
    {"tall phone, match width", 1080, 2400, WITH_SCREEN, 0.0f, 1.0f},
    {"tablet, match height", 1536, 2048, WITH_SCREEN, 1.0f, 2048.0f / 1920.0f},
    {"match beyond 1 counts as 1", 1536, 2048, WITH_SCREEN, 3.0f, 2048.0f / 1920.0f},
    {"constant pixel size", 540, 1170, CanvasScaler::ScaleMode::ConstantPixelSize, 0.0f, 2.0f},
};
}  // namespace

class ScalerMatch : public UiFixture, public testing::WithParamInterface<ScalerCase> {};

// The canvas must cover the whole screen whatever its scale: 540 x 1170 pixels at scale 0.5 make a
// canvas of 1080 x 2340 units.
TEST_P(ScalerMatch, ScalesTheCanvasToTheScreen) {
    const ScalerCase& c = GetParam();
    SetScreen(c.width, c.height);
    Canvas* canvas = MakeCanvas();
    auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = c.mode;
    scaler->referenceResolution = Vec2(1080, 1920);
    scaler->matchWidthOrHeight = c.match;
    // Set in every case, so the cases that scale with the screen size also show that this factor
    // has no part in their result.
    scaler->scaleFactor = 2.0f;
    // An element 50 units in from the upper-right corner sits at the matching screen point.
    RectTransform* corner = MakeRect("Corner", canvas->transform(), Vec2(1.0f), Vec2(-50, -50), Vec2(10, 10));
    Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(canvas->scaleFactor(), c.expectScale, 1e-5f);
    Vec2 canvasSize = canvas->rectTransform()->rect().size;
    EXPECT_NEAR(canvasSize.x * c.expectScale, float(c.width), 1e-2f);
    EXPECT_NEAR(canvasSize.y * c.expectScale, float(c.height), 1e-2f);
    // World positions under a screen canvas are in pixels, so the 50 units shrink or grow with the
    // scale: at 0.5 on a 540 x 1170 screen the element sits at (515, 1145).
    Vec3 p = corner->transform()->position();
    EXPECT_NEAR(p.x, float(c.width) - 50 * c.expectScale, 1e-2f);
    EXPECT_NEAR(p.y, float(c.height) - 50 * c.expectScale, 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(Scaler, ScalerMatch, testing::ValuesIn(SCALER_CASES), bf::test::NameFromWhat{});

// With both anchors at the canvas's lower-left corner and a scale of 1, the anchored position
// equals the screen point, so the two can be compared directly.
TEST_F(UiFixture, MovingTheTransformMovesTheAnchoredPosition) {
    SetScreen(400, 300);
    Canvas* canvas = MakeCanvas();
    RectTransform* r = MakeRect("Icon", canvas->transform(), Vec2(0.0f), Vec2(20, 20), Vec2(10, 10));
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(Vec2(r->transform()->position()), Vec2(20, 20));
    // A tween (or game code) places it at a screen point; the layout keeps it there.
    r->transform()->SetPosition(Vec3(120, 80, 0));
    // If the move were not taken over into the anchored position, this frame's layout would put
    // the icon back at (20, 20).
    Step();
    EXPECT_EQ(r->anchoredPosition(), Vec2(120, 80));
    EXPECT_EQ(Vec2(r->transform()->position()), Vec2(120, 80));
}

// The element keeps its distance to the upper-right corner, 400 - 30 and 300 - 40 at first, then
// 800 - 30 and 600 - 40, while its anchored position is untouched.
TEST_F(UiFixture, AnchoredElementsFollowTheScreenWhenItChanges) {
    SetScreen(400, 300);
    Canvas* canvas = MakeCanvas();
    RectTransform* topRight = MakeRect("Gold", canvas->transform(), Vec2(1.0f), Vec2(-30, -40), Vec2(10, 10));
    Step();
    EXPECT_EQ(Vec2(topRight->transform()->position()), Vec2(370, 260));
    SetScreen(800, 600);
    Step();
    EXPECT_EQ(Vec2(topRight->transform()->position()), Vec2(770, 560));
    EXPECT_EQ(topRight->anchoredPosition(), Vec2(-30, -40));
}

TEST_F(UiFixture, OffsetsAndSizeUnderAnchors) {
    SetScreen(400, 300);
    Canvas* canvas = MakeCanvas();
    RectTransform* r = MakeRect("Bar", canvas->transform(), Vec2(0.0f), Vec2(0.0f), Vec2(10, 10));
    // The arguments are margins at the lower-left and upper-right: 400 - 10 - 30 leaves 360 across
    // and 300 - 20 - 40 leaves 240 up.
    r->Stretch(Vec2(10, 20), Vec2(30, 40));
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(r->rect().size, Vec2(360, 240));
    EXPECT_EQ(r->offsetMin(), Vec2(10, 20));
    // Offsets are measured from the anchors towards the upper right, so a margin inside that
    // corner comes out negative.
    EXPECT_EQ(r->offsetMax(), Vec2(-30, -40));
    auto corners = r->GetWorldCorners();
    EXPECT_EQ(Vec2(corners[0]), Vec2(10, 20));
    EXPECT_EQ(Vec2(corners[2]), Vec2(370, 260));
    // Axis 1 is the vertical one. From here on no layout is forced, so the getters have to reflect
    // each setter by themselves.
    r->SetSizeWithCurrentAnchors(1, 100);
    EXPECT_FLOAT_EQ(r->rect().height(), 100);
    r->SetOffsetMax(Vec2(0, 0));
    EXPECT_EQ(Vec2(r->GetWorldCorners()[2]), Vec2(400, 300));
    EXPECT_EQ(r->offsetMin(), Vec2(10, r->offsetMin().y));
}

TEST_F(UiFixture, ScaleAndRotationComeFromTheTransform) {
    SetScreen(400, 300);
    Canvas* canvas = MakeCanvas();
    RectTransform* r = MakeRect("Spinner", canvas->transform(), Vec2(0.5f), Vec2(0.0f), Vec2(100, 50));
    r->transform()->SetLocalScale(Vec3(2, 2, 1));
    r->transform()->SetLocalEulerAngles(Vec3(0, 0, 90));
    Canvas::ForceUpdateCanvases();
    // After a quarter turn corner 0 is no longer the lower-left one, so the extents are taken over
    // all four corners.
    auto c = r->GetWorldCorners();
    // 200 x 100 once scaled, turned a quarter: 100 wide, 200 tall, about the screen centre.
    float minX = std::min({c[0].x, c[1].x, c[2].x, c[3].x}),
          maxX = std::max({c[0].x, c[1].x, c[2].x, c[3].x});
    float minY = std::min({c[0].y, c[1].y, c[2].y, c[3].y}),
          maxY = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
    EXPECT_NEAR(maxX - minX, 100, 1e-3f);
    EXPECT_NEAR(maxY - minY, 200, 1e-3f);
    // Half of 100 x 200 off the screen's centre (200, 150) gives (150, 50).
    EXPECT_NEAR(minX, 150, 1e-3f);
    EXPECT_NEAR(minY, 50, 1e-3f);
}
