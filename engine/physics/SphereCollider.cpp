/*
 * Works out the sphere's world-space centre, radius, box and triangles from the transform on each
 * call, so only a change of the local radius has to be announced, through MarkShapeChanged.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace bf {

void SphereCollider::SetRadius(float r) {
    if (radius_ == r) return;
    radius_ = r;
    MarkShapeChanged();
}

Vec3 SphereCollider::worldCenter() const {
    return transform()->TransformPoint(center());
}

// With a radius of 0.5 and s = (1, 3, 2) the result is 1.5; a negative radius counts by its size.
float SphereCollider::worldRadius() const {
    Vec3 s = AbsoluteScale();
    return std::abs(radius_) * std::max({s.x, s.y, s.z});
}

Bounds SphereCollider::bounds() const {
    Vec3 c = worldCenter();
    Vec3 r(worldRadius());
    return Bounds::FromMinMax(c - r, c + r);
}

void SphereCollider::AppendWorldTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const {
    AppendRound(worldCenter(), transform()->rotation(), 1, 0.0f, worldRadius(), vertices, indices);
}

}  // namespace bf
