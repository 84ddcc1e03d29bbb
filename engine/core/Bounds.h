#pragma once
#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/core/Math.h"

namespace bf {

// An axis-aligned box, kept as its centre and half size. Physics, rendering and navigation all
// measure with this one type.
struct Bounds {
    Vec3 center{0.0f};
    Vec3 extents{0.0f};  // half the size

    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    Vec3 size() const { return extents * 2.0f; }

    static Bounds FromMinMax(const Vec3& lo, const Vec3& hi) {
        return Bounds{(lo + hi) * 0.5f, (hi - lo) * 0.5f};
    }
    // The box around `count` points (at least one).
    static Bounds FromPoints(const Vec3* points, size_t count) {
        Vec3 lo = points[0], hi = points[0];
        for (size_t i = 1; i < count; ++i) {
            lo = glm::min(lo, points[i]);
            hi = glm::max(hi, points[i]);
        }
        return FromMinMax(lo, hi);
    }

    bool Contains(const Vec3& p) const {
        Vec3 lo = min(), hi = max();
        return p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y && p.z <= hi.z;
    }
    bool Intersects(const Bounds& o) const {
        Vec3 lo = min(), hi = max(), olo = o.min(), ohi = o.max();
        return lo.x <= ohi.x && hi.x >= olo.x && lo.y <= ohi.y && hi.y >= olo.y && lo.z <= ohi.z &&
               hi.z >= olo.z;
    }
    // Whether the segment from `a` to `b` passes through the box (its ends included).
    bool SegmentHits(const Vec3& a, const Vec3& b) const {
        const Vec3 d = b - a, lo = min(), hi = max();
        float t0 = 0, t1 = 1;
        for (int i = 0; i < 3; ++i) {
            if (std::abs(d[i]) < 1e-9f) {
                if (a[i] < lo[i] || a[i] > hi[i]) return false;
                continue;
            }
            float u = (lo[i] - a[i]) / d[i], v = (hi[i] - a[i]) / d[i];
            if (u > v) std::swap(u, v);
            t0 = std::max(t0, u);
            t1 = std::min(t1, v);
            if (t0 > t1) return false;
        }
        return true;
    }
    // Grows the box to take in `p`.
    void Encapsulate(const Vec3& p) { *this = FromMinMax(glm::min(min(), p), glm::max(max(), p)); }

    // The box around this one after a transform.
    Bounds Transformed(const Mat4& m) const {
        Vec3 c = Vec3(m * Vec4(center, 1.0f));
        Vec3 e(0.0f);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) e[i] += std::abs(m[j][i]) * extents[j];
        return Bounds{c, e};
    }
};

}  // namespace bf
