/*
 * Reduces a capsule to a world-space segment and a radius, from which both its bounds and its
 * triangles are derived. The setters ignore an unchanged value and otherwise mark the shape for
 * rebuilding.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace bf {

void CapsuleCollider::SetRadius(float r) {
    if (radius_ == r) return;
    radius_ = r;
    MarkShapeChanged();
}

void CapsuleCollider::SetHeight(float h) {
    if (height_ == h) return;
    height_ = h;
    MarkShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    // GetWorldSegment uses the direction as a vector index, so a value outside 0..2 must not be
    // stored.
    if (axis < 0 || axis > 2) {
        Log::Error("capsule direction {} is not an axis (0 = x, 1 = y, 2 = z)", axis);
        return;
    }
    if (direction_ == axis) return;
    direction_ = axis;
    MarkShapeChanged();
}

void CapsuleCollider::GetWorldSegment(Vec3& a, Vec3& b, float& radius) const {
    Vec3 s = AbsoluteScale();
    int i = direction_;
    float along = s[i];
    float across = std::max(s[(i + 1) % 3], s[(i + 2) % 3]);
    radius = std::abs(radius_) * across;
    // The defaults at scale 1 give 2 * 0.5 - 0.5 = 0.5. Without the clamp, a short capsule would
    // get a negative half and swap its ends.
    float half = std::max(0.0f, std::abs(height_) * along * 0.5f - radius);
    Vec3 axis(0.0f);
    axis[i] = 1.0f;
    Vec3 c = transform()->TransformPoint(center());
    // Rotation only: the scale is already in `half`.
    Vec3 d = transform()->rotation() * axis * half;
    a = c - d;
    b = c + d;
}

Bounds CapsuleCollider::bounds() const {
    Vec3 a, b;
    float r;
    GetWorldSegment(a, b, r);
    return Bounds::FromMinMax(glm::min(a, b) - Vec3(r), glm::max(a, b) + Vec3(r));
}

void CapsuleCollider::AppendWorldTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const {
    Vec3 a, b;
    float r;
    GetWorldSegment(a, b, r);
    AppendRound((a + b) * 0.5f, transform()->rotation(), direction_, glm::length(b - a) * 0.5f, r, vertices,
                indices);
}

}  // namespace bf
