#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Color.h"

namespace bf {

class Texture;

// What a UI element draws, in its own local frame (the rectangle's units, y up), before the
// UI system places it on the screen or in the world. Triangles are grouped by texture.
class UIMesh {
  public:
    struct Vertex {
        Vec2 position;
        Vec2 uv;  // texture space, (0, 0) top-left
        Color color;
    };
    struct Part {
        const Texture* texture = nullptr;
        std::vector<Vertex> vertices;
        std::vector<uint32_t> indices;
    };

    // Starts (or continues) the part drawn with `texture`.
    void SetTexture(const Texture* texture);
    // Corners lower-left, upper-left, upper-right, lower-right, with their uvs.
    void AddQuad(const Vec2 (&corners)[4], const Vec2 (&uvs)[4], const Color& color);
    // An axis-aligned quad from `min` to `max` with uvs from uvMin (at min.x, max.y: the top-left)
    // to uvMax (at max.x, min.y).
    void AddRect(Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, const Color& color);
    // A fan around vertex 0 of `fan`.
    void AddFan(const std::vector<Vertex>& fan);
    void Clear();

    std::span<const Part> parts() const { return {parts_.data(), used_}; }
    size_t vertexCount() const;

  private:
    Part& Current();
    std::vector<Part> parts_;
    size_t used_ = 0;  // parts in use; the rest keep their storage for the next frame
    const Texture* texture_ = nullptr;
};

}  // namespace bf
