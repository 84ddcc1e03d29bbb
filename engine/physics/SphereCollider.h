#pragma once
#include "engine/physics/Collider.h"

namespace bf {

// A sphere of `radius` around `center`; the largest axis of the object's scale scales it.
class SphereCollider : public Collider {
  public:
    ColliderShape shapeType() const override { return ColliderShape::Sphere; }

    float radius() const { return radius_; }
    void SetRadius(float r);

    Vec3 worldCenter() const;
    float worldRadius() const;
    Bounds bounds() const override;
    void AppendWorldTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const override;

  private:
    float radius_ = 0.5f;
};

}  // namespace bf
