#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace bf {

// The polygons of one baked navigation tile, kept by its surface so that the tile can be put back
// into the world (after the surface was disabled, or when a link on it changed) without baking
// the geometry again. Plain data: no library types.
struct NavTileMesh {
    int tileX = 0;
    int tileY = 0;
    // Polygon mesh in cells (x, y, z) relative to bmin.
    std::vector<uint16_t> verts;
    std::vector<uint16_t> polys;  // 2 * nvp entries per polygon
    std::vector<uint8_t> areas;   // game area per polygon
    int nvp = 6;
    // Height detail, in world units.
    std::vector<uint32_t> detailMeshes;
    std::vector<float> detailVerts;
    std::vector<uint8_t> detailTris;
    Vec3 bmin{0.0f};
    Vec3 bmax{0.0f};
    // Corner (x, z) of the grid cell and its width in cells.
    Vec2 cellMin{0.0f};
    int cellCells = 0;
    float cs = 0.1f;
    float ch = 0.1f;
    float walkableHeight = 2.0f;
    float walkableRadius = 0.5f;
    float walkableClimb = 0.4f;

    int polyCount() const { return nvp > 0 ? static_cast<int>(polys.size()) / (2 * nvp) : 0; }
    int vertCount() const { return static_cast<int>(verts.size()) / 3; }
};

}  // namespace bf
