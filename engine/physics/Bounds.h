/*
 * Stores a box as its two opposite corners and derives centre, size and overlap from them, all
 * relying on min not exceeding max on each axis.
 */
#pragma once
#include <algorithm>

#include "engine/core/Math.h"

namespace bf {

// An axis-aligned box in world space.
struct Bounds {
    // The default is a single point at the origin, not an empty box, so encapsulating (2,2,2)
    // gives 0 to 2.
    Vec3 min{0.0f};
    Vec3 max{0.0f};

    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 size() const { return max - min; }
    Vec3 extents() const { return (max - min) * 0.5f; }
    bool Contains(const Vec3& p) const {
        return p.x >= min.x && p.y >= min.y && p.z >= min.z && p.x <= max.x && p.y <= max.y && p.z <= max.z;
    }
    // Touching counts: boxes ending and starting at x = 1 pass the x test.
    bool Intersects(const Bounds& o) const {
        return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y &&
               min.z <= o.max.z && max.z >= o.min.z;
    }
    void Encapsulate(const Vec3& p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    // Needs count of at least 1, since points[0] is read unconditionally; seeding from it keeps
    // the origin out.
    static Bounds FromPoints(const Vec3* points, size_t count) {
        Bounds b{points[0], points[0]};
        for (size_t i = 1; i < count; ++i) b.Encapsulate(points[i]);
        return b;
    }
};

}  // namespace bf
