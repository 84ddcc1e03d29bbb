/*
 * Keeps an RGBA byte image on the CPU and signals changes through a version counter. Reset and
 * SetPixels replace the whole image and call Apply() themselves, while SetPixel writes one texel
 * and leaves the counter alone. The destructor hands the GPU copy back through GlContextRegistry.
 */
#include "engine/render/Texture.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/GlContextRegistry.h"

namespace bf {

namespace {
uint8_t ToByte(float v) {
    // Adding 0.5 rounds to the nearest byte: 0.5 becomes 127.5 + 0.5 = 128, and 1 becomes 255.
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}
}  // namespace

Texture::Texture(std::string name) : name(std::move(name)) {}

Texture::Texture(std::string name, int width, int height, const Color& fill) : name(std::move(name)) {
    Reset(width, height, fill);
}

Texture::~Texture() {
    // The context goes along with the id because a GL texture name has no meaning by itself
    // outside the context that made it.
    if (gpu_.id) GlContextRegistry::ReleaseTexture(gpu_.id, gpu_.context);
}

void Texture::Reset(int width, int height, const Color& fill) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    pixels_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
    const uint8_t c[4] = {ToByte(fill.r), ToByte(fill.g), ToByte(fill.b), ToByte(fill.a)};
    for (size_t i = 0; i < pixels_.size(); i += 4)
        std::copy(c, c + 4, pixels_.begin() + static_cast<std::ptrdiff_t>(i));
    Apply();
}

bool Texture::SetPixels(int width, int height, std::vector<uint8_t> rgba) {
    // The signs are checked first, since a negative size cast to size_t would turn into a huge
    // one.
    if (width < 0 || height < 0 ||
        rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        Log::Error("Texture '{}': {} bytes given for {} x {} pixels, kept the old pixels", name, rgba.size(),
                   width, height);
        return false;
    }
    width_ = width;
    height_ = height;
    pixels_ = std::move(rgba);
    Apply();
    return true;
}

// Call Apply() after a batch of writes, or the GPU copy is not refreshed.
void Texture::SetPixel(int x, int y, const Color& c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p =
        &pixels_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4];
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
}

Color Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Colors::CLEAR;
    const uint8_t* p =
        &pixels_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4];
    return Colors::FromBytes(p[0], p[1], p[2], p[3]);
}

}  // namespace bf
