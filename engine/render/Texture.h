#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Color.h"

namespace bf {

enum class FilterMode { Point, Bilinear };
enum class WrapMode { Repeat, Clamp };

// An image that materials, sprites and the UI sample. The pixels live on the CPU (RGBA, 8 bits a
// channel, rows from the top, so uv (0, 0) is the top-left corner); the renderer uploads them
// the first time they are drawn and again after Apply(). Content creates textures once and hands
// out shared references; records that name a texture share it rather than copy the pixels.
class Texture {
  public:
    explicit Texture(std::string name = {});
    Texture(std::string name, int width, int height, const Color& fill = Colors::WHITE);
    virtual ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    std::string name;
    FilterMode filterMode = FilterMode::Bilinear;
    WrapMode wrapMode = WrapMode::Repeat;

    int width() const { return width_; }
    int height() const { return height_; }
    // width * height * 4 bytes.
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    std::vector<uint8_t>& mutablePixels() { return pixels_; }

    // Resizes and fills with one colour. Negative sizes count as 0.
    void Reset(int width, int height, const Color& fill = Colors::WHITE);
    // Takes width * height * 4 bytes; a buffer of another size is refused (false, log line).
    bool SetPixels(int width, int height, std::vector<uint8_t> rgba);
    // Out-of-range coordinates are ignored by SetPixel and read as clear by GetPixel.
    void SetPixel(int x, int y, const Color& c);
    Color GetPixel(int x, int y) const;
    // Marks the pixels changed: the GPU copy is refreshed before the next draw.
    void Apply() { ++version_; }

    // The renderer's bookkeeping of the GPU copy.
    uint64_t version() const { return version_; }
    struct GpuCopy {
        uint32_t id = 0;
        uint64_t version = 0;
        uint64_t context = 0;  // the GL context the copy belongs to
        int filter = -1;       // the sampling the copy was set up with
        int wrap = -1;
    };
    GpuCopy& gpu() const { return gpu_; }

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
    uint64_t version_ = 1;
    mutable GpuCopy gpu_;
};

using TextureRef = std::shared_ptr<Texture>;

}  // namespace bf
