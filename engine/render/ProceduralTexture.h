#pragma once
#include <cstdint>

#include "engine/render/Texture.h"

namespace bf {

// The colours and grain of a generated texture. Every generator tiles seamlessly (the dig
// site repeats its dirt across hundreds of blocks) and gives the same pixels for the same seed.
struct ProceduralTextureParams {
    int width = 64;
    int height = 64;
    Color baseColor{0.5f, 0.5f, 0.5f, 1};
    Color darkColor{0.25f, 0.25f, 0.25f, 1};
    Color lightColor{0.75f, 0.75f, 0.75f, 1};
    uint32_t seed = 1;
    // How many features fit across the texture (clods, blades, grain lines); at least 1.
    int features = 4;
};

// The game's textures, made from noise: no image files.
class ProceduralTexture {
  public:
    // The default colours of each kind, to adjust from.
    static ProceduralTextureParams DirtDefaults();
    static ProceduralTextureParams GrassDefaults();
    static ProceduralTextureParams BoneDefaults();
    static ProceduralTextureParams MetalDefaults();
    static ProceduralTextureParams WoodDefaults();

    // Clods and pebbles.
    static TextureRef Dirt(const ProceduralTextureParams& p = DirtDefaults());
    // Blades of grass standing up the texture.
    static TextureRef Grass(const ProceduralTextureParams& p = GrassDefaults());
    // Smooth ivory with fine pores.
    static TextureRef Bone(const ProceduralTextureParams& p = BoneDefaults());
    // Brushed metal: fine streaks along x.
    static TextureRef Metal(const ProceduralTextureParams& p = MetalDefaults());
    // Planks with wavy grain along x.
    static TextureRef Wood(const ProceduralTextureParams& p = WoodDefaults());

    // Tileable value noise in [0, 1] over the unit square, `period` cells across, seeded.
    static float Noise(float u, float v, int periodU, int periodV, uint32_t seed);
    // Octaves of Noise, each twice as fine and half as strong, in [0, 1].
    static float Fractal(float u, float v, int period, int octaves, uint32_t seed);
};

}  // namespace bf
