#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/nav/NavArea.h"

namespace bf {

class NavMeshSurface;

// An off-mesh link between two points (in the object's local space): a jump, a drop, a gap.
// It belongs to the surface it lies on: the surface above it in the hierarchy, or else the
// first surface whose polygons reach its start point. Its start must lie on that surface; its
// end may land on the same surface or on another one in the same or a neighbouring tile.
// Changing the fields or moving the object takes effect with UpdateLink() or the next bake.
class NavMeshLink : public Component {
  public:
    Vec3 startPoint{0.0f, 0.0f, -2.5f};
    Vec3 endPoint{0.0f, 0.0f, 2.5f};
    // Width across the link; 0 is a single point-to-point link.
    float width = 0.0f;
    bool bidirectional = true;
    int area = NavArea::WALKABLE;

    void UpdateLink();
    Vec3 worldStart() const;
    Vec3 worldEnd() const;
    uint32_t id() const { return id_; }

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class Navigation;
    uint32_t id_ = 0;
    NavMeshSurface* owner_ = nullptr;
    bool warnedNoSurface_ = false;
};

}  // namespace bf
