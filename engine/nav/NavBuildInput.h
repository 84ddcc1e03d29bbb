#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace bf {

// World-space triangles gathered for one bake, with the game area of each triangle
// (NavArea::NOT_WALKABLE for geometry that only blocks); triangles wound so that
// cross(b - a, c - a) points out of the solid.
struct NavBuildInput {
    std::vector<float> verts;  // x, y, z per vertex
    std::vector<int> tris;     // three vertex indices per triangle
    std::vector<uint8_t> areas;

    void AddTriangle(const Vec3& a, const Vec3& b, const Vec3& c, uint8_t area);
    // Appends triangles given as three indices each into `vertices`.
    void AddMesh(const std::vector<Vec3>& vertices, const std::vector<int>& indices, uint8_t area);
    int triangleCount() const { return static_cast<int>(areas.size()); }
    bool empty() const { return areas.empty(); }
    // Bounds of every vertex; false when there is none.
    bool Bounds(Vec3& bmin, Vec3& bmax) const;
};

}  // namespace bf
