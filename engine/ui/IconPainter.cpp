/*
 * Rasterises signed-distance shapes into a square pixel buffer and packs finished icons into one
 * texture. Fills and outlines end in Paint, which samples the shape at pixel centres, turns
 * distance into edge coverage and blends over what earlier calls left, so call order decides what
 * lies on top. Shape functions return closures owning their inputs, so shapes nest freely.
 * IconAtlas stores paint callbacks until Build runs each on a fresh painter and copies its bytes
 * into a grid cell.
 */
#include "engine/ui/IconPainter.h"

#include <algorithm>
#include <cmath>

namespace bf {

// A size below 1 becomes 1, so divisions by size_ hold; size_ is declared first and is therefore
// set before pixels_ uses it.
IconPainter::IconPainter(int size)
    : size_(std::max(1, size)), pixels_(static_cast<size_t>(size_ * size_), Colors::CLEAR) {}

void IconPainter::Paint(const Shape& shape, const std::function<Color(Vec2)>& color) {
    const float unitsPerPixel = 2.0f / static_cast<float>(size_);
    auto centre = [&](float x, float y) { return Vec2(x * unitsPerPixel - 1.0f, 1.0f - y * unitsPerPixel); };
    // Blocks of pixels wholly outside the shape are skipped and wholly inside ones are not
    // measured per pixel: a shape's distance never overstates how far its edge is.
    constexpr int BLOCK = 8;
    // Half a block's diagonal, 4 * sqrt(2) = 5.66 pixels, plus the half pixel of edge smoothing.
    // At size 128 that is 6.16 pixels, or 0.096 units.
    const float reach = (static_cast<float>(BLOCK) * 0.70711f + 0.5f) * unitsPerPixel;
    for (int by = 0; by < size_; by += BLOCK)
        for (int bx = 0; bx < size_; bx += BLOCK) {
            const int ex = std::min(bx + BLOCK, size_), ey = std::min(by + BLOCK, size_);
            float d = shape(centre(0.5f * static_cast<float>(bx + ex), 0.5f * static_cast<float>(by + ey)));
            if (d > reach) continue;
            const bool inside = d < -reach;
            for (int y = by; y < ey; ++y)
                for (int x = bx; x < ex; ++x) {
                    Vec2 p = centre(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                    // An edge through the pixel centre gives 0.5, half a pixel inside gives 1 and
                    // half a pixel outside 0.
                    float coverage = inside ? 1.0f : Math::Clamp01(0.5f - shape(p) / unitsPerPixel);
                    if (coverage <= 0.0f) continue;
                    Color src = color(p);
                    float a = src.a * coverage;
                    Color& dst = pixels_[static_cast<size_t>(y * size_ + x)];
                    // Source-over in straight alpha: half-opaque paint over a half-opaque pixel
                    // gives alpha 0.75 and a colour two thirds new, one third old.
                    float outA = a + dst.a * (1.0f - a);
                    if (outA <= 0.0f) continue;
                    Vec3 rgb = (Vec3(src) * a + Vec3(dst) * dst.a * (1.0f - a)) / outA;
                    dst = Color(rgb, outA);
                }
        }
}

void IconPainter::Fill(const Shape& shape, const Color& color) {
    Paint(shape, [&](Vec2) { return color; });
}

void IconPainter::Fill(const Shape& shape, const Color& top, const Color& bottom) {
    // The blend follows the frame, not the shape: one from y = -0.5 to 0.5 shows just the 0.25 to
    // 0.75 part.
    Paint(shape, [&](Vec2 p) { return glm::mix(bottom, top, Math::Clamp01((p.y + 1.0f) * 0.5f)); });
}

void IconPainter::Outline(const Shape& shape, float width, const Color& color) {
    Fill(Ring(shape, width), color);
}

Color IconPainter::At(Vec2 p) const {
    // x = 1 maps to size_, one past the last column, hence the clamp; points outside the frame
    // read the nearest border pixel.
    int x = std::clamp(static_cast<int>((p.x + 1.0f) * 0.5f * static_cast<float>(size_)), 0, size_ - 1);
    int y = std::clamp(static_cast<int>((1.0f - p.y) * 0.5f * static_cast<float>(size_)), 0, size_ - 1);
    return pixels_[static_cast<size_t>(y * size_ + x)];
}

std::vector<uint8_t> IconPainter::Bytes() const {
    std::vector<uint8_t> out;
    out.reserve(pixels_.size() * 4);
    for (const Color& c : pixels_)
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<uint8_t>(std::lround(Math::Clamp01(c[i]) * 255.0f)));
    return out;
}

IconPainter::Shape IconPainter::Circle(Vec2 c, float r) {
    return [c, r](Vec2 p) { return glm::length(p - c) - r; };
}

IconPainter::Shape IconPainter::Box(Vec2 c, Vec2 half, float radius) {
    radius = std::clamp(radius, 0.0f, std::min(half.x, half.y));
    return [c, half, radius](Vec2 p) {
        // Measures to a box shrunk by the radius, then subtracts the radius. With half (1, 0.5),
        // radius 0.2 and p - c = (1.3, 0), q is (0.5, -0.3) and the distance 0.3.
        Vec2 q = glm::abs(p - c) - half + Vec2(radius);
        return glm::length(glm::max(q, Vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
    };
}

IconPainter::Shape IconPainter::Capsule(Vec2 a, Vec2 b, float r) {
    return [a, b, r](Vec2 p) {
        Vec2 ab = b - a;
        float len2 = glm::dot(ab, ab);
        // Clamping picks an endpoint for points beyond the segment; when a equals b, t stays 0 and
        // the capsule is a circle.
        float t = len2 > 0.0f ? Math::Clamp01(glm::dot(p - a, ab) / len2) : 0.0f;
        return glm::length(p - (a + ab * t)) - r;
    };
}

IconPainter::Shape IconPainter::Polygon(std::vector<Vec2> pts) {
    return [pts = std::move(pts)](Vec2 p) {
        if (pts.size() < 3) return 1e9f;
        float d2 = 1e30f;
        bool inside = false;
        // j trails i and starts at the last point, so the closing edge counts too.
        for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            Vec2 e = pts[j] - pts[i], w = p - pts[i];
            float len2 = glm::dot(e, e);
            Vec2 b = w - e * (len2 > 0.0f ? Math::Clamp01(glm::dot(w, e) / len2) : 0.0f);
            d2 = std::min(d2, glm::dot(b, b));
            // Crossings of a ray to the right: odd means inside.
            if ((pts[i].y > p.y) != (pts[j].y > p.y) &&
                p.x < (pts[j].x - pts[i].x) * (p.y - pts[i].y) / (pts[j].y - pts[i].y) + pts[i].x)
                inside = !inside;
        }
        float d = std::sqrt(d2);
        return inside ? -d : d;
    };
}

IconPainter::Shape IconPainter::Star(Vec2 c, int points, float outer, float inner) {
    points = std::max(2, points);
    std::vector<Vec2> pts;
    for (int i = 0; i < points * 2; ++i) {
        float angle = Math::PI * 0.5f + static_cast<float>(i) * Math::PI / static_cast<float>(points);
        float r = i % 2 == 0 ? outer : inner;
        pts.push_back(c + Vec2(std::cos(angle), std::sin(angle)) * r);
    }
    return Polygon(std::move(pts));
}

IconPainter::Shape IconPainter::Union(Shape a, Shape b) {
    return [a = std::move(a), b = std::move(b)](Vec2 p) { return std::min(a(p), b(p)); };
}

IconPainter::Shape IconPainter::Subtract(Shape a, Shape b) {
    // If a and b do not overstate their distances, neither does the max, though it may understate;
    // Paint's block skipping needs this.
    return [a = std::move(a), b = std::move(b)](Vec2 p) { return std::max(a(p), -b(p)); };
}

IconPainter::Shape IconPainter::Intersect(Shape a, Shape b) {
    return [a = std::move(a), b = std::move(b)](Vec2 p) { return std::max(a(p), b(p)); };
}

IconPainter::Shape IconPainter::Ring(Shape s, float width) {
    return [s = std::move(s), half = width * 0.5f](Vec2 p) { return std::abs(s(p)) - half; };
}

IconPainter::Shape IconPainter::Rotate(Shape s, float degrees, Vec2 pivot) {
    // Turning the sample point the opposite way turns the shape: at 90 degrees about the origin,
    // (0, 1) looks up (1, 0).
    float r = -degrees * Math::DEG2RAD;
    float cs = std::cos(r), sn = std::sin(r);
    return [s = std::move(s), cs, sn, pivot](Vec2 p) {
        Vec2 d = p - pivot;
        return s(pivot + Vec2(d.x * cs - d.y * sn, d.x * sn + d.y * cs));
    };
}

void IconAtlas::Add(std::string name, std::function<void(IconPainter&)> paint) {
    entries_.push_back({std::move(name), std::move(paint)});
}

std::vector<SpriteRef> IconAtlas::Build(const std::string& textureName) const {
    std::vector<SpriteRef> sprites;
    if (entries_.empty()) return sprites;
    const int n = static_cast<int>(entries_.size());
    // A near-square grid: 5 icons give 3 columns and 2 rows, a 408 by 272 texture at a pitch of
    // 136.
    const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
    const int rows = (n + columns - 1) / columns;
    const int pitch = CELL + 2 * PADDING;
    auto texture = std::make_shared<Texture>(textureName, columns * pitch, rows * pitch, Colors::CLEAR);
    texture->wrapMode = WrapMode::Clamp;
    auto& px = texture->mutablePixels();
    const auto width = static_cast<size_t>(texture->width());
    for (int i = 0; i < n; ++i) {
        IconPainter painter(CELL);
        entries_[static_cast<size_t>(i)].paint(painter);
        std::vector<uint8_t> bytes = painter.Bytes();
        const int left = (i % columns) * pitch + PADDING, top = (i / columns) * pitch + PADDING;
        // Rows are copied one by one because a texture row is wider than a cell's.
        for (int y = 0; y < CELL; ++y)
            std::copy_n(
                bytes.begin() + static_cast<std::ptrdiff_t>(y * CELL * 4), CELL * 4,
                px.begin() + static_cast<std::ptrdiff_t>(
                                 (static_cast<size_t>(top + y) * width + static_cast<size_t>(left)) * 4));
        auto sprite = std::make_shared<Sprite>(entries_[static_cast<size_t>(i)].name, texture);
        const Vec2 size(static_cast<float>(texture->width()), static_cast<float>(texture->height()));
        // The padding stays outside the sprite's coordinates.
        sprite->uvMin = Vec2(static_cast<float>(left), static_cast<float>(top)) / size;
        sprite->uvMax = Vec2(static_cast<float>(left + CELL), static_cast<float>(top + CELL)) / size;
        sprites.push_back(std::move(sprite));
    }
    texture->Apply();
    return sprites;
}

}  // namespace bf
