/*
 * Checks the geometry images produce, first as a local mesh and finally as screen vertices. The
 * fill cases call Populate directly, without a canvas, and reduce the mesh to area and centroid,
 * so they do not depend on how the shape is cut into triangles. Further tests look at texture
 * coordinates and at sizes taken from the sprite. The last one runs a frame through the UI system
 * and reads its draw list.
 */
#include <gtest/gtest.h>

#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "support/CaseNames.h"
#include "tests/engine/ui/UiFixture.h"

using namespace bf;
using bf::test::UiFixture;

namespace {

// The bounds start inside out, so the first vertex sets both corners; a mesh without vertices
// leaves them that way.
struct Shape {
    float area = 0;
    Vec2 centroid{0.0f};
    Vec2 min{1e9f}, max{-1e9f};
};

// Area, centroid and bounds of what an image draws, in its local frame.
Shape Measure(const UIMesh& mesh) {
    Shape s;
    Vec2 weighted(0.0f);
    for (auto& part : mesh.parts()) {
        for (auto& v : part.vertices) {
            s.min = glm::min(s.min, v.position);
            s.max = glm::max(s.max, v.position);
        }
        // Takes the indices three at a time. Writing the bound as i + 2 < size avoids subtracting
        // from an unsigned size, which would wrap on an empty part.
        for (size_t i = 0; i + 2 < part.indices.size(); i += 3) {
            Vec2 a = part.vertices[part.indices[i]].position, b = part.vertices[part.indices[i + 1]].position,
                 c = part.vertices[part.indices[i + 2]].position;
            // Half the absolute cross product, so the winding does not matter. Overlapping
            // triangles count twice and show up as too large an area.
            float area = 0.5f * std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
            s.area += area;
            // A triangle's centroid is the mean of its corners, weighted here by its area so that
            // slivers hardly move the result.
            weighted += area * (a + b + c) / 3.0f;
        }
    }
    // An empty mesh keeps its centroid at the origin instead of dividing by zero.
    if (s.area > 0) s.centroid = weighted / s.area;
    return s;
}

// The meaning of origin depends on the method: 0 is the left edge for a horizontal fill but the
// bottom for a vertical or full radial one.
struct FillCase {
    const char* what;
    Image::FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    float expectArea;     // fraction of the 100 x 100 square
    Vec2 expectCentroid;  // in the square's frame, centre (0, 0)
};
void PrintTo(const FillCase& c, std::ostream* os) {
    *os << c.what;
}

using FM = Image::FillMethod;
// A quarter from the right is the strip from x 25 to 50, centred at 37.5. The radial eighth from
// the top is the triangle (0, 0), (0, 50), (50, 50), with area 1250 of 10000 and centroid (50 / 3,
// 100 / 3). The corner fan turns about the bottom-left corner, so half of it is the triangle above
// the diagonal. Clockwise from the bottom goes to the left first, hence the negative x.
const FillCase FILL_CASES[] = {
    {"horizontal half from the left", FM::Horizontal, 0, true, 0.5f, 0.5f, {-25, 0}},
    {"horizontal quarter from the right", FM::Horizontal, 1, true, 0.25f, 0.25f, {37.5f, 0}},
    {"vertical half from the bottom", FM::Vertical, 0, true, 0.5f, 0.5f, {0, -25}},
    {"vertical half from the top", FM::Vertical, 1, true, 0.5f, 0.5f, {0, 25}},
    {"nothing at 0", FM::Horizontal, 0, true, 0.0f, 0.0f, {0, 0}},
    {"below 0 counts as 0", FM::Radial360, 0, true, -1.0f, 0.0f, {0, 0}},
    {"above 1 counts as 1", FM::Vertical, 0, true, 7.0f, 1.0f, {0, 0}},
    {"radial half, clockwise from the bottom", FM::Radial360, 0, true, 0.5f, 0.5f, {-25, 0}},
    {"radial quarter, clockwise from the bottom", FM::Radial360, 0, true, 0.25f, 0.25f, {-25, -25}},
    {"radial quarter, counter-clockwise", FM::Radial360, 0, false, 0.25f, 0.25f, {25, -25}},
    {"radial eighth from the top", FM::Radial360, 2, true, 0.125f, 0.125f, {50.0f / 3, 100.0f / 3}},
    {"radial full", FM::Radial360, 1, true, 1.0f, 1.0f, {0, 0}},
    {"corner fan half", FM::Radial90, 0, true, 0.5f, 0.5f, {-50.0f / 3, 50.0f / 3}},
    {"edge fan half from the bottom", FM::Radial180, 0, true, 0.5f, 0.5f, {-25, 0}},
};

}  // namespace

class ImageFill : public UiFixture, public testing::WithParamInterface<FillCase> {};

TEST_P(ImageFill, CoversTheFilledPart) {
    const FillCase& c = GetParam();
    GameObject* go = world.CreateObject("Bar");
    auto* img = go->AddComponent<Image>();
    img->rectTransform()->SetSizeDelta(Vec2(100, 100));
    img->type = Image::Type::Filled;
    img->fillMethod = c.method;
    img->fillOrigin = c.origin;
    img->fillClockwise = c.clockwise;
    img->fillAmount = c.amount;
    UIMesh mesh;
    img->Populate(mesh);
    Shape s = Measure(mesh);
    EXPECT_NEAR(s.area / 10000.0f, c.expectArea, 1e-4f);
    // With nothing drawn there is no centroid to compare, so the empty cases check the area alone.
    if (c.expectArea > 0) {
        EXPECT_NEAR(s.centroid.x, c.expectCentroid.x, 0.05f);
        EXPECT_NEAR(s.centroid.y, c.expectCentroid.y, 0.05f);
    }
}

INSTANTIATE_TEST_SUITE_P(Fill, ImageFill, testing::ValuesIn(FILL_CASES), bf::test::NameFromWhat{});

TEST_F(UiFixture, FilledImageCropsItsSpriteNotStretchesIt) {
    auto tex = std::make_shared<Texture>("strip", 8, 4);
    auto sprite = std::make_shared<Sprite>("strip", tex);
    auto* img = world.CreateObject("Bar")->AddComponent<Image>();
    img->sprite = sprite;
    img->rectTransform()->SetSizeDelta(Vec2(200, 20));
    img->type = Image::Type::Filled;
    // The fill method and origin stay at their defaults, so this also relies on those being
    // horizontal and from the left.
    img->fillAmount = 0.5f;
    UIMesh mesh;
    img->Populate(mesh);
    ASSERT_EQ(mesh.parts().size(), 1u);
    EXPECT_EQ(mesh.parts()[0].texture, tex.get());
    float maxU = 0, maxX = -1e9f;
    for (auto& v : mesh.parts()[0].vertices)
        maxU = std::max(maxU, v.uv.x), maxX = std::max(maxX, v.position.x);
    // Half the bar shows half the texture: u ends at 0.5, and x runs from -100 to 0. Squeezing the
    // whole sprite into the filled part would give a u of 1.
    EXPECT_FLOAT_EQ(maxU, 0.5f);
    EXPECT_FLOAT_EQ(maxX, 0.0f);
}

TEST_F(UiFixture, ImageKeepsItsSpriteShapeAndNativeSize) {
    auto sprite = std::make_shared<Sprite>("wide", std::make_shared<Texture>("wide", 40, 20));
    auto* img = world.CreateObject("Icon")->AddComponent<Image>();
    img->sprite = sprite;
    img->SetNativeSize();
    EXPECT_EQ(img->rectTransform()->sizeDelta(), Vec2(40, 20));
    img->rectTransform()->SetSizeDelta(Vec2(100, 100));
    img->preserveAspect = true;
    Rect r = img->drawRect();
    // The sprite is twice as wide as high, so the largest fit in 100 x 100 is 100 x 50, centred
    // with 25 units free above and below.
    EXPECT_EQ(r.size, Vec2(100, 50));
    EXPECT_EQ(r.min, Vec2(-50, -25));
}

TEST_F(UiFixture, DrawListPlacesScreenImagesInPixelsFromTheTop) {
    SetScreen(400, 300);
    Canvas* canvas = MakeCanvas();
    RectTransform* r =
        MakeRect("Box", canvas->transform(), Vec2(0.0f, 1.0f), Vec2(10, -20), Vec2(50, 30), Vec2(0, 1));
    auto* img = r->gameObject()->AddComponent<Image>();
    img->color = Color(1, 0, 0, 0.5f);
    // An invisible image draws nothing.
    MakeRect("Ghost", canvas->transform(), Vec2(0.5f), Vec2(0.0f), Vec2(50, 50))
        ->gameObject()
        ->AddComponent<Image>()
        ->color.a = 0.0f;
    // The draw list is filled during a frame, so it must not be read before this.
    Step();
    const UiDrawList& list = UISystem::Of(world).drawList();
    // Four vertices are a single quad; the transparent image would have brought the count to
    // eight.
    ASSERT_EQ(list.vertices().size(), 4u);
    Vec2 lo(1e9f), hi(-1e9f);
    for (auto& v : list.vertices()) lo = glm::min(lo, v.position), hi = glm::max(hi, v.position);
    // The anchor and pivot are both top-left, so the offset (10, -20) with y upward becomes pixel
    // (10, 20) with y downward. Adding the size of 50 x 30 gives the far corner (60, 50).
    EXPECT_EQ(lo, Vec2(10, 20));
    EXPECT_EQ(hi, Vec2(60, 50));
    EXPECT_EQ(list.vertices()[0].color, Color(1, 0, 0, 0.5f));
}
