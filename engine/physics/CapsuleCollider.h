#pragma once
#include "engine/physics/Collider.h"

namespace bf {

// A capsule around `center` along a local axis (`direction` 0 = x, 1 = y, 2 = z). `height` is
// the whole length, caps included; a height below twice the radius makes a sphere. The scale
// along the axis scales the height, the larger of the other two the radius.
class CapsuleCollider : public Collider {
  public:
    ColliderShape shapeType() const override { return ColliderShape::Capsule; }

    float radius() const { return radius_; }
    void SetRadius(float r);
    float height() const { return height_; }
    void SetHeight(float h);
    int direction() const { return direction_; }
    void SetDirection(int axis);

    // The world-space end points of the capsule's inner segment, and its world radius.
    void GetWorldSegment(Vec3& a, Vec3& b, float& radius) const;
    Bounds bounds() const override;
    void AppendWorldTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const override;

  private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace bf
