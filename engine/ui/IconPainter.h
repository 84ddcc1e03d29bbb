#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Color.h"
#include "engine/render/Sprite.h"

namespace bf {

// Draws UI pictures from shapes, so the game ships no image files. A shape is a signed
// distance (negative inside) over the icon's square frame, which runs from (-1, -1) at the
// lower-left corner to (1, 1) at the upper-right, y up. Layers are painted one over another,
// each edge smoothed over one pixel, in straight alpha.
class IconPainter {
  public:
    using Shape = std::function<float(Vec2)>;

    explicit IconPainter(int size);
    int size() const { return size_; }

    // Paints `color` over what is there, wherever the shape is.
    void Fill(const Shape& shape, const Color& color);
    // The same with a vertical gradient, `top` at y = 1 and `bottom` at y = -1.
    void Fill(const Shape& shape, const Color& top, const Color& bottom);
    // A band `width` wide centred on the shape's edge.
    void Outline(const Shape& shape, float width, const Color& color);

    // The colour of the pixel under a point of the frame.
    Color At(Vec2 framePoint) const;
    // RGBA bytes, rows from the top.
    std::vector<uint8_t> Bytes() const;

    // ---- shapes
    static Shape Circle(Vec2 centre, float radius);
    // A rectangle of half-size `half`, its corners rounded by `radius`.
    static Shape Box(Vec2 centre, Vec2 half, float radius = 0.0f);
    // The points within `radius` of the segment from a to b.
    static Shape Capsule(Vec2 a, Vec2 b, float radius);
    // A closed polygon (any winding, convex or not).
    static Shape Polygon(std::vector<Vec2> points);
    // A star of `points` tips between the two radii, the first tip straight up.
    static Shape Star(Vec2 centre, int points, float outerRadius, float innerRadius);
    static Shape Union(Shape a, Shape b);
    static Shape Subtract(Shape a, Shape b);
    static Shape Intersect(Shape a, Shape b);
    // A band `width` wide along the edge of a shape.
    static Shape Ring(Shape s, float width);
    // The shape turned by `degrees` (counter-clockwise) about `pivot`.
    static Shape Rotate(Shape s, float degrees, Vec2 pivot = Vec2(0.0f));

  private:
    void Paint(const Shape& shape, const std::function<Color(Vec2)>& color);
    int size_;
    std::vector<Color> pixels_;
};

// Icons painted into one shared texture, one sprite each, so a label full of icons and text
// still draws in few calls.
class IconAtlas {
  public:
    // Pixels per icon side, and clear pixels kept around each so filtering never bleeds.
    static constexpr int CELL = 128;
    static constexpr int PADDING = 4;

    void Add(std::string name, std::function<void(IconPainter&)> paint);
    // Paints every icon added and returns their sprites, in the order added (all on one
    // texture named `textureName`).
    std::vector<SpriteRef> Build(const std::string& textureName) const;

  private:
    struct Entry {
        std::string name;
        std::function<void(IconPainter&)> paint;
    };
    std::vector<Entry> entries_;
};

}  // namespace bf
