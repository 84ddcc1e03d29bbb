#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Color.h"

namespace bf {

class Texture;

// A rectangle in screen pixels, origin at the top-left corner, y down (the pointer's frame).
struct UiRect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
    // The overlap of two rectangles (empty when they do not meet).
    UiRect Intersect(const UiRect& o) const;
    bool empty() const { return width <= 0 || height <= 0; }
};

struct UiVertex {
    Vec2 position;  // screen pixels
    Vec2 uv;
    Color color;
};

struct UiWorldVertex {
    Vec3 position;  // the game's world frame
    Vec2 uv;
    Color color;
};

// What the UI draws in a frame, handed to the renderer. The renderer clears it at the start of
// every frame (Phase::Input); the UI fills it by Phase::Render at a priority lower than
// Renderer::PRIORITY; the renderer draws it after the 3D scene:
//   1. world-space triangles (canvases in the world), depth-tested against the scene but not
//      writing depth (those added `onTop` not tested either), in the order they were added;
//   2. screen-space triangles on top of everything, in the order they were added, each clipped
//      to the clip rectangle current when it was added.
// Colours multiply the texture; a null texture is plain white. Blending is straight alpha.
// Headless runs fill it the same way, so UI tests can read what a frame would draw.
class UiDrawList {
  public:
    struct Command {
        const Texture* texture = nullptr;
        bool clipped = false;
        UiRect clip;
        uint32_t firstIndex = 0;
        uint32_t indexCount = 0;
        bool onTop = false;  // world space: drawn without the depth test
    };

    // ---- screen space
    // The new clip rectangle is intersected with the current one.
    void PushClipRect(const UiRect& r);
    void PopClipRect();
    // An axis-aligned quad; uv is a rectangle in texture space (0, 0 top-left).
    void AddQuad(const UiRect& rect, const Color& color, const Texture* texture = nullptr,
                 const UiRect& uv = UiRect{0, 0, 1, 1});
    // A quad with free corners (rotated or scaled UI), in the order top-left, top-right,
    // bottom-right, bottom-left.
    void AddQuad(const Vec2 (&corners)[4], const Vec2 (&uvs)[4], const Color& color, const Texture* texture);
    // Any triangles (radial fills, outlines); indices count from the first given vertex.
    void AddTriangles(std::span<const UiVertex> vertices, std::span<const uint32_t> indices,
                      const Texture* texture);

    // ---- world space
    void AddWorldQuad(const Vec3 (&corners)[4], const Vec2 (&uvs)[4], const Color& color,
                      const Texture* texture);
    void AddWorldTriangles(std::span<const UiWorldVertex> vertices, std::span<const uint32_t> indices,
                           const Texture* texture, bool onTop = false);

    // Adds everything another list holds, after what this one holds.
    void Append(const UiDrawList& other);

    void Clear();
    bool empty() const { return commands_.empty() && worldCommands_.empty(); }

    const std::vector<UiVertex>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }
    const std::vector<Command>& commands() const { return commands_; }
    const std::vector<UiWorldVertex>& worldVertices() const { return worldVertices_; }
    const std::vector<uint32_t>& worldIndices() const { return worldIndices_; }
    const std::vector<Command>& worldCommands() const { return worldCommands_; }

  private:
    // Extends the last command when texture, clip and depth test match, so a panel of many quads
    // is one draw.
    void Append(std::vector<Command>& cmds, const Texture* texture, bool clipped, const UiRect& clip,
                uint32_t firstIndex, uint32_t count, bool onTop = false);

    std::vector<UiVertex> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<Command> commands_;
    std::vector<UiRect> clipStack_;
    std::vector<UiWorldVertex> worldVertices_;
    std::vector<uint32_t> worldIndices_;
    std::vector<Command> worldCommands_;
};

}  // namespace bf
