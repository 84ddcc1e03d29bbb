#pragma once
#include <array>

#include "engine/physics/Collider.h"

namespace bf {

// A box of `size` around `center`, in the object's local space.
class BoxCollider : public Collider {
  public:
    ColliderShape shapeType() const override { return ColliderShape::Box; }

    const Vec3& size() const { return size_; }
    void SetSize(const Vec3& s);

    // The eight corners in world space: bit 0 of the index picks +x, bit 1 +y, bit 2 +z.
    std::array<Vec3, 8> GetWorldCorners() const;
    void AppendWorldTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const override;

  private:
    Vec3 size_{1.0f};
};

}  // namespace bf
