#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace bf {

struct NavBuildInput;

// Triangles a navigation surface bakes from, in the object's local space: floors and blockers
// that have no collider, or that should count differently from their collider.
class NavMeshSourceGeometry : public Component {
public:
    std::vector<Vec3> vertices;
    std::vector<int> indices;  // three per triangle
    // Area of these triangles; -1 takes the surface's default area.
    int area = -1;

    // Adds the six faces of a box (local centre and size).
    void AddBox(const Vec3& center, const Vec3& size);
    // Adds a horizontal rectangle facing up, centred on `center`, size.x by size.y.
    void AddQuad(const Vec3& center, const Vec2& size);
    void Clear();

    // World-space bounds of the triangles; false when there are none.
    bool WorldBounds(Vec3& bmin, Vec3& bmax) const;
    // Appends the triangles in world space with the given area.
    void AppendWorldTriangles(NavBuildInput& out, int resolvedArea) const;
};

}  // namespace bf
