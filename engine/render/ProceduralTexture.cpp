/*
 * Generates tiling textures on the CPU from hashed lattice noise. A generator wraps its recipe in
 * a function from uv to colour and hands it to Paint, which calls it once per pixel and fills a
 * repeating texture. Inside the recipe, noise terms add up to a brightness t, and Ramp turns t
 * into a colour between the dark, base and light ones of the params. No state is kept between
 * calls, so the params alone decide the pixels. A new noise or sine term must repeat a whole
 * number of times across the unit square, or a seam shows.
 */
#include "engine/render/ProceduralTexture.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace bf {

namespace {

// The arithmetic has to stay unsigned: the products overflow and rely on wrapping. The shift and
// multiply rounds spread each input over the whole word, so neighbouring cells get unrelated
// values.
uint32_t Hash(uint32_t x, uint32_t y, uint32_t seed) {
    uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return h;
}

// Keeps the top 24 bits, as many as a float holds exactly, so the result reaches 0 but stays just
// below 1.
float Unit(uint32_t h) {
    return static_cast<float>(h >> 8) / static_cast<float>(1u << 24);
}

// The slope is zero at 0 and at 1, so neighbouring noise cells meet without a crease; 0.25 becomes
// 0.15625.
float Smooth(float t) {
    return t * t * (3.0f - 2.0f * t);
}

// The remainder of a negative number is negative in C++, hence the second step: with n = 4, -1
// gives 3 and 4 gives 0. n must be above zero.
int Wrap(int i, int n) {
    return ((i % n) + n) % n;
}

// Fills a texture from a colour function of uv (pixel centres), rows from the top.
TextureRef Paint(const char* name, const ProceduralTextureParams& p,
                 const std::function<Color(float, float)>& f) {
    const int w = std::max(1, p.width), h = std::max(1, p.height);
    auto t = std::make_shared<Texture>(name, w, h);
    t->wrapMode = WrapMode::Repeat;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(w);
            float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(h);
            Color c = glm::clamp(f(u, v), Vec4(0.0f), Vec4(1.0f));
            // Whatever alpha the params' colours carry, the texture comes out opaque.
            c.a = 1.0f;
            t->SetPixel(x, y, c);
        }
    t->Apply();
    return t;
}

// Blends dark -> base -> light as t goes 0 -> 0.5 -> 1.
Color Ramp(const ProceduralTextureParams& p, float t) {
    // Callers add up terms that can leave the range, so t is clamped here. 0.25 lands halfway from
    // dark to base, 0.75 halfway from base to light.
    t = std::clamp(t, 0.0f, 1.0f);
    return t < 0.5f ? glm::mix(p.darkColor, p.baseColor, t * 2.0f)
                    : glm::mix(p.baseColor, p.lightColor, t * 2.0f - 1.0f);
}

}  // namespace

// Blends the hashed values of the four lattice corners around the point. Corner indices wrap at
// the period, which makes the noise tile: with periodU = 4, the cell at the right edge has corners
// 3 and 4, and 4 wraps to 0, the corner the left edge starts from.
float ProceduralTexture::Noise(float u, float v, int periodU, int periodV, uint32_t seed) {
    periodU = std::max(1, periodU);
    periodV = std::max(1, periodV);
    const float x = u * static_cast<float>(periodU), y = v * static_cast<float>(periodV);
    const float fx = std::floor(x), fy = std::floor(y);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    const float tx = Smooth(x - fx), ty = Smooth(y - fy);
    auto at = [&](int i, int j) {
        return Unit(
            Hash(static_cast<uint32_t>(Wrap(i, periodU)), static_cast<uint32_t>(Wrap(j, periodV)), seed));
    };
    const float a = at(ix, iy), b = at(ix + 1, iy), c = at(ix, iy + 1), d = at(ix + 1, iy + 1);
    return Math::Lerp(Math::Lerp(a, b, tx), Math::Lerp(c, d, tx), ty);
}

// The period doubles from a whole number, so each octave still tiles. Dividing by the summed
// weights (1.875 for four octaves) brings the result back to the range of Noise. Each octave
// shifts the seed so that it does not repeat the lattice of the one before.
float ProceduralTexture::Fractal(float u, float v, int period, int octaves, uint32_t seed) {
    float sum = 0, weight = 0, amp = 1;
    for (int o = 0; o < std::max(1, octaves); ++o) {
        sum += Noise(u, v, period, period, seed + static_cast<uint32_t>(o) * 101u) * amp;
        weight += amp;
        amp *= 0.5f;
        period *= 2;
    }
    return sum / weight;
}

ProceduralTextureParams ProceduralTexture::DirtDefaults() {
    ProceduralTextureParams p;
    p.baseColor = Color(0.55f, 0.38f, 0.24f, 1);
    p.darkColor = Color(0.36f, 0.24f, 0.14f, 1);
    p.lightColor = Color(0.70f, 0.53f, 0.36f, 1);
    p.features = 4;
    return p;
}

ProceduralTextureParams ProceduralTexture::GrassDefaults() {
    ProceduralTextureParams p;
    p.baseColor = Color(0.36f, 0.66f, 0.25f, 1);
    p.darkColor = Color(0.22f, 0.46f, 0.16f, 1);
    p.lightColor = Color(0.55f, 0.80f, 0.35f, 1);
    // With 16, Grass lays 64 blade columns and 4 rows, one column per pixel at the default width.
    p.features = 16;
    return p;
}

ProceduralTextureParams ProceduralTexture::BoneDefaults() {
    ProceduralTextureParams p;
    p.baseColor = Color(0.92f, 0.88f, 0.76f, 1);
    p.darkColor = Color(0.70f, 0.64f, 0.52f, 1);
    p.lightColor = Color(0.98f, 0.96f, 0.90f, 1);
    p.features = 4;
    return p;
}

ProceduralTextureParams ProceduralTexture::MetalDefaults() {
    ProceduralTextureParams p;
    p.baseColor = Color(0.62f, 0.64f, 0.68f, 1);
    p.darkColor = Color(0.45f, 0.47f, 0.50f, 1);
    p.lightColor = Color(0.80f, 0.82f, 0.86f, 1);
    p.features = 32;
    return p;
}

ProceduralTextureParams ProceduralTexture::WoodDefaults() {
    ProceduralTextureParams p;
    p.baseColor = Color(0.62f, 0.42f, 0.24f, 1);
    p.darkColor = Color(0.42f, 0.26f, 0.13f, 1);
    p.lightColor = Color(0.74f, 0.54f, 0.33f, 1);
    p.features = 6;
    return p;
}

TextureRef ProceduralTexture::Dirt(const ProceduralTextureParams& p) {
    const int f = std::max(1, p.features);
    // Pebbles sit on a grid of their own: a width of 64 gives 16 cells each way, 4 pixels wide.
    const int cells = std::max(1, p.width / 4);
    return Paint("dirt", p, [&](float u, float v) {
        float t = Fractal(u, v, f, 4, p.seed);
        // Pebbles: a few lighter cells, and a few darker crumbs.
        const auto cx = static_cast<uint32_t>(u * static_cast<float>(cells));
        const auto cy = static_cast<uint32_t>(v * static_cast<float>(cells));
        float r = Unit(Hash(cx, cy, p.seed ^ 0x51ed27u));
        // About 7% of the cells become pebbles and 5% crumbs. Taking the max or min keeps the
        // noise where it is already lighter or darker than the limit.
        if (r > 0.93f) t = std::max(t, 0.85f);
        if (r < 0.05f) t = std::min(t, 0.15f);
        return Ramp(p, t);
    });
}

TextureRef ProceduralTexture::Grass(const ProceduralTextureParams& p) {
    const int f = std::max(1, p.features);
    return Paint("grass", p, [&](float u, float v) {
        // Blades: fine across, long up the texture.
        float blades = Noise(u, v, f * 4, std::max(1, f / 4), p.seed);
        // Broad patches shift the blades by up to 0.2 either way, so t runs from about -0.05 to
        // 0.95 and Ramp clamps the rest.
        float patches = Fractal(u, v, 2, 2, p.seed + 7u);
        return Ramp(p, 0.15f + blades * 0.6f + (patches - 0.5f) * 0.4f);
    });
}

TextureRef ProceduralTexture::Bone(const ProceduralTextureParams& p) {
    const int f = std::max(1, p.features);
    const int cells = std::max(1, p.width / 2);
    return Paint("bone", p, [&](float u, float v) {
        // Keeps t between 0.3 and 0.8, so the pores at 0.1 stand out darker than the ivory around
        // them.
        float t = 0.45f + (Fractal(u, v, f, 3, p.seed) - 0.5f) * 0.5f + 0.1f;
        const auto cx = static_cast<uint32_t>(u * static_cast<float>(cells));
        const auto cy = static_cast<uint32_t>(v * static_cast<float>(cells));
        if (Unit(Hash(cx, cy, p.seed ^ 0xb0e5u)) > 0.96f) t = 0.1f;  // pores
        return Ramp(p, t);
    });
}

TextureRef ProceduralTexture::Metal(const ProceduralTextureParams& p) {
    const int f = std::max(1, p.features);
    return Paint("metal", p, [&](float u, float v) {
        // Few cells along u and many along v stretch the noise into streaks along x.
        float streaks = Noise(u, v, 1, f * 2, p.seed) * 0.6f + Noise(u, v, 2, f * 4, p.seed + 3u) * 0.4f;
        // One full sine period over v, so the top and bottom edges match.
        float sheen = 0.5f + 0.15f * std::sin(v * 2.0f * Math::PI);
        return Ramp(p, sheen + (streaks - 0.5f) * 0.5f);
    });
}

TextureRef ProceduralTexture::Wood(const ProceduralTextureParams& p) {
    const int f = std::max(1, p.features);
    return Paint("wood", p, [&](float u, float v) {
        // Grain lines along x, bent by noise; whole periods so the pattern tiles.
        float bend = Fractal(u, v, 2, 3, p.seed) * 2.0f;
        // The bend shifts the phase by up to two grain lines. It tiles itself, and f is a whole
        // number, so the lines meet at the edges.
        float lines = 0.5f + 0.5f * std::sin((v * static_cast<float>(f) + bend) * 2.0f * Math::PI);
        float fibre = Noise(u, v, 4, f * 8, p.seed + 11u);
        return Ramp(p, lines * 0.7f + fibre * 0.3f);
    });
}

}  // namespace bf
