/*
 * Turns an image's sprite and fill settings into mesh geometry. Populate works inside drawRect,
 * which shrinks the rectangle when the sprite's aspect must be kept, and emits one quad for full
 * and straight fills or a fan for partial radial ones. Texture coordinates come from the position
 * within the drawn rectangle, so a partial fill crops the picture instead of squeezing it. A
 * sprite without a texture counts as zero-sized, which leaves the rectangle as it is.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Texture.h"

namespace bf {

namespace {
Vec2 SpritePixels(const Sprite& s) {
    if (!s.texture) return Vec2(0.0f);
    return Vec2(static_cast<float>(s.texture->width()), static_cast<float>(s.texture->height())) *
           glm::abs(s.uvMax - s.uvMin);
}

// Where a ray from `c` at `degrees` leaves the rectangle.
Vec2 RayToEdge(const Rect& r, Vec2 c, float degrees) {
    Vec2 d(std::cos(degrees * Math::DEG2RAD), std::sin(degrees * Math::DEG2RAD));
    float t = 1e30f;
    for (int i = 0; i < 2; ++i) {
        // A ray parallel to an axis does not cross that axis's two sides, and the division below
        // would blow up.
        if (std::abs(d[i]) < 1e-6f) continue;
        float edge = d[i] > 0 ? r.max()[i] : r.min[i];
        float ti = (edge - c[i]) / d[i];
        if (ti >= 0) t = std::min(t, ti);
    }
    // No side ahead leaves t at its start value, so the point stays at c.
    if (t > 1e29f) t = 0;
    return c + d * t;
}
}  // namespace

void Image::SetNativeSize() {
    if (!sprite) return;
    Vec2 px = SpritePixels(*sprite);
    if (px.x > 0 && px.y > 0) rectTransform()->SetSizeDelta(px);
}

Rect Image::drawRect() const {
    Rect r = rectTransform()->rect();
    if (!preserveAspect || !sprite) return r;
    Vec2 px = SpritePixels(*sprite);
    if (px.x <= 0 || px.y <= 0 || r.size.x <= 0 || r.size.y <= 0) return r;
    float spriteAspect = px.x / px.y;
    Vec2 size = r.size;
    if (size.x / size.y > spriteAspect)
        size.x = size.y * spriteAspect;
    else
        size.y = size.x / spriteAspect;
    // Spare space is shared out by the pivot, keeping the picture's own pivot at the local origin:
    // 100 units spare at pivot 0.5 leave 50 on each side.
    return Rect{r.min + (r.size - size) * rectTransform()->pivot(), size};
}

void Image::Populate(UIMesh& mesh) const {
    Rect r = drawRect();
    if (r.size.x <= 0 || r.size.y <= 0) return;
    Vec2 uvMin = sprite ? sprite->uvMin : Vec2(0.0f);
    Vec2 uvMax = sprite ? sprite->uvMax : Vec2(1.0f);
    mesh.SetTexture(sprite ? sprite->texture.get() : nullptr);
    Color c = drawColor();
    auto uvAt = [&](Vec2 p) {
        Vec2 f = (p - r.min) / r.size;
        // Texture y runs downwards, so the rectangle's top takes uvMin.y.
        return Vec2(Math::LerpUnclamped(uvMin.x, uvMax.x, f.x), Math::LerpUnclamped(uvMax.y, uvMin.y, f.y));
    };
    float fill = type == Type::Filled ? Math::Clamp01(fillAmount) : 1.0f;
    if (fill <= 0.0f) return;
    if (fill >= 1.0f || fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
        Vec2 lo = r.min, hi = r.max();
        if (fill < 1.0f) {
            int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
            float len = r.size[axis] * fill;
            if (fillOrigin == 1)
                lo[axis] = hi[axis] - len;
            else
                hi[axis] = lo[axis] + len;
        }
        mesh.AddRect(lo, hi, Vec2(uvAt(Vec2(lo.x, hi.y))), Vec2(uvAt(Vec2(hi.x, lo.y))), c);
        return;
    }
    // Radial fills: a fan from the centre of the sweep along the rectangle's edge.
    int origin = ((fillOrigin % 4) + 4) % 4;
    Vec2 center;
    float start, range;
    Vec2 lo = r.min, hi = r.max(), mid = r.center();
    if (fillMethod == FillMethod::Radial90) {
        const Vec2 corners[4] = {{lo.x, lo.y}, {lo.x, hi.y}, {hi.x, hi.y}, {hi.x, lo.y}};
        center = corners[origin];
        // Origin 0, the lower-left corner, sweeps clockwise from 90 to 0 degrees, between its two
        // sides.
        start = 90.0f - 90.0f * static_cast<float>(origin);
        range = 90.0f;
    } else if (fillMethod == FillMethod::Radial180) {
        const Vec2 edges[4] = {{mid.x, lo.y}, {lo.x, mid.y}, {mid.x, hi.y}, {hi.x, mid.y}};
        center = edges[origin];
        start = 180.0f - 90.0f * static_cast<float>(origin);
        range = 180.0f;
    } else {
        center = mid;
        start = -90.0f + 90.0f * static_cast<float>(origin);
        range = 360.0f;
    }
    float sweep = range * fill;
    float dir = fillClockwise ? -1.0f : 1.0f;
    // Counter-clockwise fills cover the same ground from its other end.
    if (!fillClockwise) start -= range;
    std::vector<UIMesh::Vertex> fan;
    fan.push_back({center, uvAt(center), c});
    auto add = [&](Vec2 p) { fan.push_back({p, uvAt(p), c}); };
    add(RayToEdge(r, center, start));
    struct Corner {
        float offset;
        Vec2 p;
    };
    std::vector<Corner> between;
    for (Vec2 k : {Vec2(lo.x, lo.y), Vec2(lo.x, hi.y), Vec2(hi.x, hi.y), Vec2(hi.x, lo.y)}) {
        Vec2 d = k - center;
        // Radial90 turns about a corner, which has no direction from itself.
        if (glm::length(d) < 1e-6f) continue;
        float a = std::atan2(d.y, d.x) * Math::RAD2DEG;
        // Degrees from the start in the sweep direction; 720 keeps fmod's input positive. In a
        // square, clockwise Radial360 from the bottom, the lower-left corner gives (-135 + 90) *
        // -1 = 45.
        float off = std::fmod((a - start) * dir + 720.0f, 360.0f);
        // Corners at the sweep's two ends are left out, as RayToEdge supplies those points.
        if (off > 1e-4f && off < sweep - 1e-4f) between.push_back({off, k});
    }
    // The fan must follow the rectangle's edge in sweep order, while the loop visits corners in a
    // fixed one.
    std::sort(between.begin(), between.end(),
              [](const Corner& a, const Corner& b) { return a.offset < b.offset; });
    for (auto& k : between) add(k.p);
    add(RayToEdge(r, center, start + dir * sweep));
    mesh.AddFan(fan);
}

}  // namespace bf
