/*
 * Fills draw lists by hand and reads back the vertices, indices and commands they produce, then
 * does the same for the pixels of a texture. A quad adds four vertices and six indices, and the
 * expected sizes below follow from that. Neighbouring geometry with the same texture and clip
 * shares a command, so the command count shows where a batch had to break. World quads are read
 * through accessors of their own, apart from the screen geometry.
 */
#include <gtest/gtest.h>

#include "engine/render/Texture.h"
#include "engine/render/UiDrawList.h"

namespace bf {
namespace {

TEST(UiDrawListTest, QuadsWithTheSameTextureAndClipShareOneCommand) {
    Texture atlas("atlas", 4, 4);
    Texture icon("icon", 2, 2);
    UiDrawList list;
    list.AddQuad(UiRect{0, 0, 10, 10}, Colors::WHITE, &atlas);
    list.AddQuad(UiRect{10, 0, 10, 10}, Colors::RED, &atlas);
    list.AddQuad(UiRect{20, 0, 10, 10}, Colors::WHITE, &icon);
    list.PushClipRect(UiRect{0, 0, 15, 15});
    // The texture matches the quad before, so only the clip pushed above can start this third
    // command.
    list.AddQuad(UiRect{30, 0, 10, 10}, Colors::WHITE, &icon);
    list.PopClipRect();
    ASSERT_EQ(list.commands().size(), 3u);
    // Two quads of six indices each went into the first command, 2 x 6 = 12, although their
    // colours differ: colour lives in the vertices and does not break a batch.
    EXPECT_EQ(list.commands()[0].indexCount, 12u);
    EXPECT_EQ(list.commands()[1].texture, &icon);
    EXPECT_FALSE(list.commands()[1].clipped);
    EXPECT_TRUE(list.commands()[2].clipped);
    EXPECT_EQ(list.vertices().size(), 16u);
    // Vertices 4 to 7 belong to the second quad, so vertex 5 carries its red.
    EXPECT_EQ(list.vertices()[5].color, Colors::RED);
}

TEST(UiDrawListTest, NestedClipRectsIntersectAndAnEmptyClipDrawsNothing) {
    UiDrawList list;
    list.PushClipRect(UiRect{0, 0, 100, 100});
    list.PushClipRect(UiRect{50, 60, 100, 100});
    list.AddQuad(UiRect{0, 0, 10, 10}, Colors::WHITE);
    ASSERT_EQ(list.commands().size(), 1u);
    // The clips span x 0..100 and 50..150, and y 0..100 and 60..160. Their overlap starts at (50,
    // 60) and is 100 - 50 = 50 wide and 100 - 60 = 40 high.
    const UiRect& c = list.commands()[0].clip;
    EXPECT_FLOAT_EQ(c.x, 50);
    EXPECT_FLOAT_EQ(c.y, 60);
    EXPECT_FLOAT_EQ(c.width, 50);
    EXPECT_FLOAT_EQ(c.height, 40);
    // This clip lies wholly outside that overlap, so the quad after it must add no command.
    list.PushClipRect(UiRect{500, 500, 10, 10});
    list.AddQuad(UiRect{0, 0, 10, 10}, Colors::WHITE);
    EXPECT_EQ(list.commands().size(), 1u);
    // Three clips are still pushed here without a matching pop.
    list.Clear();
    EXPECT_TRUE(list.empty());
    list.AddQuad(UiRect{0, 0, 10, 10}, Colors::WHITE);
    EXPECT_FALSE(list.commands()[0].clipped) << "Clear also forgets the clip stack";
}

TEST(UiDrawListTest, TrianglesWithIndicesOutsideTheirVerticesAreDroppedWhole) {
    UiDrawList list;
    const UiVertex v[3] = {
        {{0, 0}, {0, 0}, Colors::WHITE}, {{1, 0}, {1, 0}, Colors::WHITE}, {{0, 1}, {0, 1}, Colors::WHITE}};
    // Three vertices allow indices 0 to 2, so a single 3 refuses the whole call.
    const uint32_t bad[3] = {0, 1, 3};
    // Two indices do not make a triangle.
    const uint32_t partial[2] = {0, 1};
    list.AddTriangles(v, bad, nullptr);
    list.AddTriangles(v, partial, nullptr);
    EXPECT_TRUE(list.empty());
    // The vertices of a refused call must not stay behind either, or they would shift the offsets
    // of later calls.
    EXPECT_TRUE(list.vertices().empty());
    const uint32_t good[3] = {0, 1, 2};
    list.AddTriangles(v, good, nullptr);
    list.AddTriangles(v, good, nullptr);
    ASSERT_EQ(list.commands().size(), 1u);
    EXPECT_EQ(list.indices()[3], 3u) << "the second call's indices are offset past the first's vertices";
}

TEST(UiDrawListTest, WorldQuadsKeepTheirOwnBuffers) {
    UiDrawList list;
    const Vec3 corners[4] = {{0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {0, 0, 0}};
    const Vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    list.AddWorldQuad(corners, uvs, Colors::GREEN, nullptr);
    EXPECT_TRUE(list.commands().empty());
    ASSERT_EQ(list.worldCommands().size(), 1u);
    EXPECT_EQ(list.worldVertices().size(), 4u);
    EXPECT_EQ(list.worldIndices().size(), 6u);
}

TEST(UiDrawListTest, AppendingAListKeepsItsTrianglesAndCommands) {
    Texture icon("icon", 2, 2);
    UiDrawList a, b;
    a.AddQuad(UiRect{0, 0, 10, 10}, Colors::WHITE);
    b.AddQuad(UiRect{0, 0, 5, 5}, Colors::WHITE);  // same texture and clip: merges with a's last
    b.PushClipRect(UiRect{0, 0, 2, 2});
    b.AddQuad(UiRect{0, 0, 5, 5}, Colors::RED, &icon);
    const Vec3 corners[4] = {{0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {0, 0, 0}};
    const Vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    b.AddWorldQuad(corners, uvs, Colors::GREEN, nullptr);
    // Of b's two commands the first joins a's, giving 6 + 6 = 12 indices, and the second stays
    // apart because of its texture and clip.
    a.Append(b);
    ASSERT_EQ(a.commands().size(), 2u);
    EXPECT_EQ(a.commands()[0].indexCount, 12u);
    EXPECT_EQ(a.commands()[1].texture, &icon);
    EXPECT_TRUE(a.commands()[1].clipped);
    // Index 12 opens b's clipped quad. Four vertices from a and four from b's first quad come
    // before it, hence 8.
    EXPECT_EQ(a.indices()[12], 8u) << "b's indices now count past a's vertices";
    EXPECT_EQ(a.vertices().size(), 12u);
    EXPECT_EQ(a.worldCommands().size(), 1u);
}

TEST(TextureTest, PixelsRoundTripAndBadBuffersAreRefused) {
    Texture t("t", 3, 2, Colors::BLUE);
    // 3 x 2 pixels of four bytes each make 24.
    EXPECT_EQ(t.pixels().size(), 24u);
    t.SetPixel(2, 1, Colors::RED);
    t.SetPixel(3, 1, Colors::GREEN);  // outside: ignored
    EXPECT_EQ(t.GetPixel(2, 1), Colors::RED);
    EXPECT_EQ(t.GetPixel(0, 0), Colors::BLUE);
    EXPECT_EQ(t.GetPixel(-1, 0), Colors::CLEAR);
    uint64_t v = t.version();
    // A 2 x 2 image needs 16 bytes. With 15 the call is refused, and both size and version must
    // stay as they were.
    EXPECT_FALSE(t.SetPixels(2, 2, std::vector<uint8_t>(15)));
    EXPECT_EQ(t.width(), 3);
    EXPECT_EQ(t.version(), v);
    EXPECT_TRUE(t.SetPixels(1, 1, {1, 2, 3, 4}));
    EXPECT_GT(t.version(), v);
    EXPECT_EQ(t.width(), 1);
}

}  // namespace
}  // namespace bf
