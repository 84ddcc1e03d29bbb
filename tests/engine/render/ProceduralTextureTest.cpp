/*
 * Generates five kinds of procedural texture from their own default parameters, and checks that
 * the pixels follow the seed and stay between that kind's two colours in brightness. The kinds run
 * as one parameterised suite: each entry carries a maker function and its defaults, and the test
 * shrinks the size to 32 x 16 before calling the maker. A separate test compares the noise at
 * opposite edges of its unit square.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/render/ProceduralTexture.h"

namespace bf {
namespace {

// The name becomes the suffix of the test's name, so it must be unique and hold nothing but
// letters, digits and underscores.
struct Kind {
    const char* name;
    std::function<TextureRef(const ProceduralTextureParams&)> make;
    ProceduralTextureParams defaults;
};

class ProceduralTextureTest : public ::testing::TestWithParam<Kind> {};

float Luma(const Color& c) {
    return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
}

TEST_P(ProceduralTextureTest, SameSeedSamePixelsOtherSeedOtherPixelsWithinItsColours) {
    const Kind& k = GetParam();
    ProceduralTextureParams p = k.defaults;
    p.width = 32;
    p.height = 16;
    TextureRef a = k.make(p);
    TextureRef b = k.make(p);
    ASSERT_EQ(a->width(), 32);
    ASSERT_EQ(a->height(), 16);
    EXPECT_EQ(a->pixels(), b->pixels());
    p.seed = 99;
    // This needs default seeds other than 99, or both textures would be equal.
    EXPECT_NE(k.make(p)->pixels(), a->pixels());
    // Every pixel is opaque and lies between the dark and the light colour; there is some grain.
    const float lo = Luma(k.defaults.darkColor) - 0.01f, hi = Luma(k.defaults.lightColor) + 0.01f;
    // The extremes start reversed, so the first pixel replaces both.
    float minL = 1, maxL = 0;
    for (int y = 0; y < a->height(); ++y)
        for (int x = 0; x < a->width(); ++x) {
            Color c = a->GetPixel(x, y);
            EXPECT_EQ(c.a, 1.0f);
            minL = std::min(minL, Luma(c));
            maxL = std::max(maxL, Luma(c));
        }
    EXPECT_GE(minL, lo);
    EXPECT_LE(maxL, hi);
    EXPECT_GT(maxL - minL, 0.05f) << "not a flat colour";
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ProceduralTextureTest,
    ::testing::Values(Kind{"dirt", ProceduralTexture::Dirt, ProceduralTexture::DirtDefaults()},
                      Kind{"grass", ProceduralTexture::Grass, ProceduralTexture::GrassDefaults()},
                      Kind{"bone", ProceduralTexture::Bone, ProceduralTexture::BoneDefaults()},
                      Kind{"metal", ProceduralTexture::Metal, ProceduralTexture::MetalDefaults()},
                      Kind{"wood", ProceduralTexture::Wood, ProceduralTexture::WoodDefaults()}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProceduralNoiseTest, NoiseTilesAcrossItsPeriod) {
    for (float v : {0.0f, 0.3f, 0.77f}) {
        EXPECT_NEAR(ProceduralTexture::Noise(0.0f, v, 4, 4, 5), ProceduralTexture::Noise(1.0f, v, 4, 4, 5),
                    1e-6f);
        EXPECT_NEAR(ProceduralTexture::Fractal(v, 0.0f, 3, 4, 5),
                    ProceduralTexture::Fractal(v, 1.0f, 3, 4, 5), 1e-6f);
    }
}

}  // namespace
}  // namespace bf
