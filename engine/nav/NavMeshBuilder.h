#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/nav/NavBuildInput.h"
#include "engine/nav/NavBuildSettings.h"
#include "engine/nav/NavTileMesh.h"

namespace bf {

// Turns gathered triangles into the polygons of one tile of the world's navigation grid, and
// polygons plus links into the runtime tile data the navigation world loads.
class NavMeshBuilder {
  public:
    // An off-mesh link as it goes into a tile (world space).
    struct Link {
        Vec3 start{0.0f};
        Vec3 end{0.0f};
        float radius = 0.5f;
        bool bidirectional = true;
        uint8_t area = 0;
        uint32_t userId = 0;
    };

    // The world's tile grid: square cells of TILE_SIZE, the first one starting at GRID_ORIGIN on x
    // and z (so content built round the origin sits in one cell).
    static constexpr float TILE_SIZE = 32.0f;
    static constexpr float GRID_ORIGIN = -16.0f;
    static int CellOf(float worldXorZ);

    // Bakes grid cell (tileX, tileY), clipped to [clipMin, clipMax] (the y range of the clip
    // limits which geometry counts). Returns false when nothing walkable is left.
    static bool BuildTile(const NavBuildInput& input, const NavBuildSettings& settings, int tileX, int tileY,
                          const Vec3& clipMin, const Vec3& clipMax, NavTileMesh& out);

    // Runtime tile data for `mesh` at the given layer, with the links whose start lies in its
    // cell. The tile claims its whole cell, so a link end anywhere in the cell lands on any
    // surface there, and one in a neighbouring cell on the surfaces of that cell.
    // The caller owns the returned buffer (freed by the navigation world once added).
    static bool CreateTileData(const NavTileMesh& mesh, const std::vector<Link>& links, int layer,
                               unsigned char** data, int* dataSize);

    // Largest polygon count (links included) one tile may hold.
    static constexpr int MAX_TILE_POLYS = 1 << 14;
    // Poly flag of every walkable polygon and link.
    static constexpr uint16_t WALKABLE_FLAG = 1;
};

}  // namespace bf
