/*
 * Checks the drawing of icons from signed distance shapes, from the geometry up to a packed
 * texture. A shape is a callable that returns a point's distance to its outline, and combinators
 * build new shapes from others. The painter turns shapes into pixels with soft edges and blends
 * successive fills, and the atlas runs one paint function per icon and returns sprites that share
 * a texture. Painter coordinates run from -1 to 1 with y upward.
 */
#include <gtest/gtest.h>

#include "engine/ui/IconPainter.h"
#include "support/CaseNames.h"

using namespace bf;
using P = IconPainter;

namespace {

// One probe: a shape, a point and the distance expected there.
struct ShapeCase {
    const char* what;
    P::Shape shape;
    Vec2 point;
    float distance;  // signed: negative inside
};
void PrintTo(const ShapeCase& c, std::ostream* os) {
    *os << c.what;
}

// The cut opens at the top and its tip is at the origin, so a point above the origin is inside the
// bounding square but outside the polygon.
const std::vector<Vec2> NOTCHED = {{-1, -1}, {1, -1}, {1, 1}, {0, 0}, {-1, 1}};  // a square with a V cut

// The box corner case is (0.3, 0.4) away from the corner, so 0.5. The rounded corner has its arc
// centre at (0.3, 0.3), so the distance is 0.19 * sqrt(2) - 0.2 = 0.0687. In the notch, the
// slanted edge is 0.5 / sqrt(2) = 0.35355 away. A ring of width 0.2 reaches 0.1 to both sides of
// the outline, so its middle gives 0.5 - 0.1 = 0.4. The rotation carries the box centre from (0.5,
// 0) to (0, 0.5), where the nearest side is 0.1 away.
const ShapeCase SHAPE_CASES[] = {
    {"circle centre", P::Circle(Vec2(0.2f, 0), 0.5f), Vec2(0.2f, 0), -0.5f},
    {"outside a circle", P::Circle(Vec2(0), 0.5f), Vec2(0, 0.8f), 0.3f},
    {"box side", P::Box(Vec2(0), Vec2(0.5f, 0.25f)), Vec2(0.75f, 0), 0.25f},
    {"inside a box", P::Box(Vec2(0), Vec2(0.5f, 0.25f)), Vec2(0.4f, 0), -0.1f},
    {"beyond a box corner", P::Box(Vec2(0), Vec2(0.5f)), Vec2(0.8f, 0.9f), 0.5f},
    {"rounded corner cuts in", P::Box(Vec2(0), Vec2(0.5f), 0.2f), Vec2(0.49f, 0.49f), 0.0687f},
    {"capsule side", P::Capsule(Vec2(-0.5f, 0), Vec2(0.5f, 0), 0.1f), Vec2(0.2f, 0.3f), 0.2f},
    {"capsule end", P::Capsule(Vec2(-0.5f, 0), Vec2(0.5f, 0), 0.1f), Vec2(0.9f, 0), 0.3f},
    {"inside a concave polygon", P::Polygon(NOTCHED), Vec2(0, -0.5f), -0.5f},
    {"in the notch of a concave polygon", P::Polygon(NOTCHED), Vec2(0, 0.5f), 0.35355f},
    {"union takes the nearer", P::Union(P::Circle(Vec2(-0.5f, 0), 0.2f), P::Circle(Vec2(0.5f, 0), 0.2f)),
     Vec2(0.5f, 0), -0.2f},
    {"subtract leaves a hole", P::Subtract(P::Circle(Vec2(0), 0.8f), P::Circle(Vec2(0), 0.3f)), Vec2(0),
     0.3f},
    {"intersect keeps the overlap",
     P::Intersect(P::Circle(Vec2(-0.2f, 0), 0.5f), P::Circle(Vec2(0.2f, 0), 0.5f)), Vec2(0), -0.3f},
    {"ring is a band on the edge", P::Ring(P::Circle(Vec2(0), 0.5f), 0.2f), Vec2(0.5f, 0), -0.1f},
    {"ring is open in the middle", P::Ring(P::Circle(Vec2(0), 0.5f), 0.2f), Vec2(0), 0.4f},
    {"rotate turns counter-clockwise", P::Rotate(P::Box(Vec2(0.5f, 0), Vec2(0.2f, 0.1f)), 90.0f),
     Vec2(0, 0.5f), -0.1f},
};

}  // namespace

class IconShapes : public testing::TestWithParam<ShapeCase> {};

TEST_P(IconShapes, MeasureTheSignedDistance) {
    const ShapeCase& c = GetParam();
    EXPECT_NEAR(c.shape(c.point), c.distance, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Shapes, IconShapes, testing::ValuesIn(SHAPE_CASES), bf::test::NameFromWhat{});

TEST(IconPainter, StarsPointUpWithTheirNotchesBetweenTips) {
    // Five tips at radius 1 stand 72 degrees apart with notches at radius 0.4 halfway between
    // them, so a notch lies straight below the centre, opposite the top tip.
    P::Shape star = P::Star(Vec2(0), 5, 1.0f, 0.4f);
    EXPECT_LT(star(Vec2(0, 0.95f)), 0.0f);           // the top tip
    EXPECT_GT(star(Vec2(0, -0.95f)), 0.0f);          // a notch at the bottom
    EXPECT_NEAR(star(Vec2(0, -0.4f)), 0.0f, 1e-4f);  // its innermost point
    // The angle is measured from straight up, hence sine for x and cosine for y: this is the next
    // tip round, probed slightly inside.
    EXPECT_LT(star(Vec2(0.95f * std::sin(Math::DEG2RAD * 72), 0.95f * std::cos(Math::DEG2RAD * 72))), 0.0f);
    EXPECT_LT(star(Vec2(0)), -0.3f);
}

TEST(IconPainter, FillsWithSmoothEdgesAndPaintsLayersOver) {
    P p(64);
    p.Fill(P::Circle(Vec2(0), 0.5f), Color(0, 0, 1, 1));
    EXPECT_EQ(p.At(Vec2(0)), Color(0, 0, 1, 1));
    EXPECT_EQ(p.At(Vec2(0.9f, 0.9f)).a, 0.0f);
    // Along a row through the centre the edge pixels are partly covered.
    int partial = 0;
    for (int x = 0; x < 64; ++x) {
        // Turns a pixel index into its centre in painter coordinates: pixel 0 is at -0.984 and
        // pixel 63 at 0.984. The 0.01 keeps y off the border between the two middle rows.
        float a = p.At(Vec2((static_cast<float>(x) + 0.5f) / 32.0f - 1.0f, 0.01f)).a;
        partial += a > 0.0f && a < 1.0f;
    }
    // The row crosses the outline on the left and on the right, so a soft edge leaves at least one
    // partly covered pixel on both sides.
    EXPECT_GE(partial, 2);
    // Half-transparent red over opaque blue, straight alpha.
    p.Fill(P::Box(Vec2(0), Vec2(0.2f)), Color(1, 0, 0, 0.5f));
    // Red contributes 1 * 0.5 and blue keeps 1 * (1 - 0.5). The alpha is 0.5 + 1 * 0.5 = 1, so an
    // opaque base stays opaque.
    Color mixed = p.At(Vec2(0));
    EXPECT_NEAR(mixed.r, 0.5f, 1e-5f);
    EXPECT_NEAR(mixed.b, 0.5f, 1e-5f);
    EXPECT_NEAR(mixed.a, 1.0f, 1e-5f);
    // Over nothing, a layer keeps its own colour and alpha.
    p.Fill(P::Circle(Vec2(0.9f, -0.9f), 0.05f), Color(0, 1, 0, 0.25f));
    Color alone = p.At(Vec2(0.9f, -0.9f));
    // With straight alpha the green stays at full strength; premultiplied storage would hold 0.25
    // here.
    EXPECT_EQ(Vec3(alone), Vec3(0, 1, 0));
    EXPECT_NEAR(alone.a, 0.25f, 0.02f);
}

TEST(IconPainter, GradientsRunFromTopToBottom) {
    P p(32);
    p.Fill(P::Box(Vec2(0), Vec2(1.0f)), Color(1, 1, 1, 1), Color(0, 0, 0, 1));
    EXPECT_GT(p.At(Vec2(0, 0.95f)).r, 0.9f);
    EXPECT_LT(p.At(Vec2(0, -0.95f)).r, 0.1f);
    // Just above the middle the blend is slightly lighter than half, about 0.516 at the pixel
    // centre, which the tolerance allows for.
    EXPECT_NEAR(p.At(Vec2(0, 0.03f)).r, 0.5f, 0.05f);
    // Four bytes per pixel, with the top row first, so the painter's upward y is flipped on the
    // way out. The offset size - 4 is the red byte of the last pixel.
    std::vector<uint8_t> bytes = p.Bytes();
    ASSERT_EQ(bytes.size(), 32u * 32u * 4u);
    EXPECT_GT(bytes[0], 230);                // the top-left pixel is light
    EXPECT_LT(bytes[bytes.size() - 4], 25);  // the bottom-right one dark
}

TEST(IconAtlas, PacksEveryIconIntoOneTextureWithClearPadding) {
    IconAtlas atlas;
    const Color colours[] = {Colors::RED, Colors::GREEN, Colors::BLUE};
    const char* names[] = {"red", "green", "blue"};
    // The boxes fill their cells right up to the edge, so paint spilling into the padding would
    // show. The colour is captured by value because the lambda outlives this pass of the loop.
    for (int i = 0; i < 3; ++i)
        atlas.Add(names[i], [c = colours[i]](P& p) { p.Fill(P::Box(Vec2(0), Vec2(1.0f)), c); });
    auto sprites = atlas.Build("test icons");
    ASSERT_EQ(sprites.size(), 3u);
    // Borrowed from the first sprite, and valid as long as the sprites are kept.
    const Texture* tex = sprites[0]->texture.get();
    EXPECT_EQ(tex->wrapMode, WrapMode::Clamp);
    for (int i = 0; i < 3; ++i) {
        const Sprite& s = *sprites[static_cast<size_t>(i)];
        EXPECT_EQ(s.name, names[i]);
        EXPECT_EQ(s.texture.get(), tex);
        // Converts the sprite's share of the texture back to pixels; it must be exactly one cell,
        // without the padding.
        Vec2 px =
            (s.uvMax - s.uvMin) * Vec2(static_cast<float>(tex->width()), static_cast<float>(tex->height()));
        EXPECT_NEAR(px.x, IconAtlas::CELL, 1e-3f);
        EXPECT_NEAR(px.y, IconAtlas::CELL, 1e-3f);
        int cx = static_cast<int>((s.uvMin.x + s.uvMax.x) * 0.5f * static_cast<float>(tex->width()));
        int cy = static_cast<int>((s.uvMin.y + s.uvMax.y) * 0.5f * static_cast<float>(tex->height()));
        EXPECT_EQ(tex->GetPixel(cx, cy), colours[i]);
        // Just outside the cell: padding, clear.
        int left = static_cast<int>(s.uvMin.x * static_cast<float>(tex->width()));
        // This reads one pixel left of the cell, so even the first cell needs padding before it.
        // Clear padding keeps a neighbour's colour from bleeding in when the texture is filtered.
        EXPECT_EQ(tex->GetPixel(left - 1, cy).a, 0.0f);
        EXPECT_EQ(tex->GetPixel(left, cy), colours[i]);
    }
    EXPECT_NE(sprites[0]->uvMin, sprites[1]->uvMin);
    EXPECT_TRUE(IconAtlas().Build("empty").empty());
}
