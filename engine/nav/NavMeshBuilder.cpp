/*
 * Turns gathered triangles into Detour tiles in two steps. BuildTile voxelises the geometry
 * reaching one grid cell with Recast, shrinks the walkable part by the agent's radius and traces
 * it into polygons, kept in a NavTileMesh. CreateTileData packs that mesh and a set of links into
 * Detour's binary tile; it leaves the mesh unchanged, so the same one can be packed again with
 * other links. Both return false when there is nothing to make as well as on failure.
 */
#include "engine/nav/NavMeshBuilder.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/Log.h"
#include "engine/nav/NavArea.h"

namespace bf {

namespace {

// Recast keeps area 0 for "blocked"; walkable game area a is stored as a + 1 while baking.
constexpr uint8_t NOT_WALKABLE_AREA = NavArea::NOT_WALKABLE;

struct HeightfieldDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourDeleter {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailDeleter {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// Quiet context: the builder reports its own failures.
class QuietContext : public rcContext {
  public:
    QuietContext() : rcContext(false) {}
};

}  // namespace

// Rounds down, not towards zero, so a coordinate just below GRID_ORIGIN falls in cell -1 instead
// of sharing cell 0.
int NavMeshBuilder::CellOf(float v) {
    return static_cast<int>(std::floor((v - GRID_ORIGIN) / TILE_SIZE));
}

// Fills `out` only after the last stage has succeeded; on false it keeps its former contents.
// tileX and tileY pick the grid cell, the latter along z.
bool NavMeshBuilder::BuildTile(const NavBuildInput& input, const NavBuildSettings& s, int tileX, int tileY,
                               const Vec3& clipMin, const Vec3& clipMax, NavTileMesh& out) {
    const float cs = s.cellSize;
    const float ch = s.cellHeight;
    const int tileCells = static_cast<int>(std::lround(TILE_SIZE / cs));
    const float tileMinX = GRID_ORIGIN + static_cast<float>(tileX) * TILE_SIZE;
    const float tileMinZ = GRID_ORIGIN + static_cast<float>(tileY) * TILE_SIZE;

    // The part of the cell the clip covers, in whole cells so tile seams line up.
    int cx0 = std::max(0, static_cast<int>(std::floor((clipMin.x - tileMinX) / cs)));
    // Rounding outwards keeps partly covered cells: at a cell size of 0.1667 a clip from 1.0 to
    // 3.0 past the corner runs from cell 5 up to 18, which is 13 cells.
    int cx1 = std::min(tileCells, static_cast<int>(std::ceil((clipMax.x - tileMinX) / cs)));
    int cz0 = std::max(0, static_cast<int>(std::floor((clipMin.z - tileMinZ) / cs)));
    int cz1 = std::min(tileCells, static_cast<int>(std::ceil((clipMax.z - tileMinZ) / cs)));
    if (cx1 <= cx0 || cz1 <= cz0 || clipMax.y < clipMin.y) return false;

    // Height and radius round up and the climb rounds down, so the voxel agent errs on the strict
    // side: the default settings give 25, 4 and 3 cells.
    const int walkableHeight = static_cast<int>(std::ceil(s.agentHeight / ch));
    const int walkableClimb = static_cast<int>(std::floor(s.agentClimb / ch));
    const int walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cs));
    // Erosion eats walkableRadius cells inwards from the edge of the field as well as from walls.
    // The border puts that loss outside the tile with three cells to spare: a radius of 3 gives 6.
    const int border = walkableRadius + 3;

    float bmin[3] = {tileMinX + static_cast<float>(cx0 - border) * cs, clipMin.y,
                     tileMinZ + static_cast<float>(cz0 - border) * cs};
    const int width = cx1 - cx0 + 2 * border;
    const int height = cz1 - cz0 + 2 * border;
    // A flat clip still needs a layer of cells to rasterise into.
    float bmax[3] = {bmin[0] + static_cast<float>(width) * cs, std::max(clipMax.y, clipMin.y + ch),
                     bmin[2] + static_cast<float>(height) * cs};

    // Only the triangles that reach this tile, with their Recast areas.
    std::vector<int> tris;
    std::vector<unsigned char> areas;
    // Compared with the y of the unit normal: 45 degrees gives 0.707, so a 30 degree ramp (0.866)
    // passes and a 60 degree one (0.5) does not.
    const float walkableCos = std::cos(s.agentSlope * Math::DEG2RAD);
    const float* v = input.verts.data();
    for (int t = 0; t < input.triangleCount(); ++t) {
        const int* tri = &input.tris[static_cast<size_t>(t) * 3];
        const float* a = v + tri[0] * 3;
        const float* b = v + tri[1] * 3;
        const float* c = v + tri[2] * 3;
        float tmin[3], tmax[3];
        for (int k = 0; k < 3; ++k) {
            tmin[k] = std::min({a[k], b[k], c[k]});
            tmax[k] = std::max({a[k], b[k], c[k]});
        }
        // bmin and bmax include the border, so a wall just outside the tile still pushes its
        // walkable area back, as it does in the neighbouring tile.
        if (tmin[0] > bmax[0] || tmax[0] < bmin[0] || tmin[2] > bmax[2] || tmax[2] < bmin[2] ||
            tmin[1] > bmax[1] || tmax[1] < bmin[1])
            continue;
        // Blocking and steep triangles stay in the list with the null area, because they still
        // have to be rasterised as obstacles.
        unsigned char area = RC_NULL_AREA;
        if (input.areas[static_cast<size_t>(t)] != NOT_WALKABLE_AREA) {
            Vec3 n = glm::cross(Vec3(b[0] - a[0], b[1] - a[1], b[2] - a[2]),
                                Vec3(c[0] - a[0], c[1] - a[1], c[2] - a[2]));
            float len = glm::length(n);
            // Only faces looking up: the underside of a floor is never walked.
            if (len > 0 && n.y / len > walkableCos)
                area = static_cast<unsigned char>(input.areas[static_cast<size_t>(t)] + 1);
        }
        tris.insert(tris.end(), tri, tri + 3);
        areas.push_back(area);
    }
    if (areas.empty()) return false;

    QuietContext ctx;
    std::unique_ptr<rcHeightfield, HeightfieldDeleter> hf(rcAllocHeightfield());
    if (!hf || !rcCreateHeightfield(&ctx, *hf, width, height, bmin, bmax, cs, ch)) {
        Log::Error("navigation bake: out of memory for a {}x{} heightfield", width, height);
        return false;
    }
    if (!rcRasterizeTriangles(&ctx, input.verts.data(), static_cast<int>(input.verts.size() / 3), tris.data(),
                              areas.data(), static_cast<int>(areas.size()), *hf, walkableClimb)) {
        Log::Error("navigation bake: rasterising failed");
        return false;
    }
    // The order matters: low obstacles the agent can step onto become walkable first, then spans
    // beside too deep a drop and those without headroom are taken out.
    rcFilterLowHangingWalkableObstacles(&ctx, walkableClimb, *hf);
    rcFilterLedgeSpans(&ctx, walkableHeight, walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx, walkableHeight, *hf);

    std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, walkableHeight, walkableClimb, *hf, *chf)) return false;
    // The compact field holds its own copy of the spans, so this memory can go before the
    // remaining stages allocate theirs.
    hf.reset();
    if (!rcErodeWalkableArea(&ctx, walkableRadius, *chf)) return false;
    // Recast measures regions in cells: 2.0 square units at a cell size of 0.1667 come to 71
    // cells. Smaller isolated regions are dropped.
    const int minRegion = static_cast<int>(s.minRegionArea / (cs * cs));
    // Layer partitioning: a fraction of the watershed's cost, and tidy polygons on the game's
    // flat floors.
    if (!rcBuildLayerRegions(&ctx, *chf, border, minRegion)) return false;

    std::unique_ptr<rcContourSet, ContourDeleter> cset(rcAllocContourSet());
    // Outline edges are split beyond 12 world units, 71 cells at the default size. The 1.3 below
    // is how many cells a simplified outline may stray from the raw one.
    const int maxEdgeLen = static_cast<int>(12.0f / cs);
    if (!cset || !rcBuildContours(&ctx, *chf, 1.3f, maxEdgeLen, *cset)) return false;
    if (cset->nconts == 0) return false;
    std::unique_ptr<rcPolyMesh, PolyMeshDeleter> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, 6, *pmesh)) {
        Log::Error("navigation bake: polygon mesh failed for tile ({}, {})", tileX, tileY);
        return false;
    }
    if (pmesh->npolys == 0) return false;
    std::unique_ptr<rcPolyMeshDetail, DetailDeleter> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cs * 6.0f, ch, *dmesh)) {
        Log::Error("navigation bake: height detail failed for tile ({}, {})", tileX, tileY);
        return false;
    }

    out = NavTileMesh{};
    out.tileX = tileX;
    out.tileY = tileY;
    out.nvp = pmesh->nvp;
    out.verts.assign(pmesh->verts, pmesh->verts + pmesh->nverts * 3);
    out.polys.assign(pmesh->polys, pmesh->polys + pmesh->npolys * 2 * pmesh->nvp);
    out.areas.resize(static_cast<size_t>(pmesh->npolys));
    // Undoes the offset of one used while baking: a stored 1 is game area 0 again.
    for (int i = 0; i < pmesh->npolys; ++i)
        out.areas[static_cast<size_t>(i)] =
            static_cast<uint8_t>(pmesh->areas[i] > 0 ? pmesh->areas[i] - 1 : 0);
    out.detailMeshes.assign(dmesh->meshes, dmesh->meshes + dmesh->nmeshes * 4);
    out.detailVerts.assign(dmesh->verts, dmesh->verts + dmesh->nverts * 3);
    out.detailTris.assign(dmesh->tris, dmesh->tris + dmesh->ntris * 4);
    // These bounds leave out the border, so x and z start at cells cx0 and cz0, not necessarily at
    // the tile's corner; CreateTileData makes up the difference from cellMin.
    out.bmin = Vec3(pmesh->bmin[0], pmesh->bmin[1], pmesh->bmin[2]);
    out.bmax = Vec3(pmesh->bmax[0], pmesh->bmax[1], pmesh->bmax[2]);
    out.cellMin = Vec2(tileMinX, tileMinZ);
    out.cellCells = tileCells;
    out.cs = cs;
    out.ch = ch;
    out.walkableHeight = s.agentHeight;
    out.walkableRadius = s.agentRadius;
    out.walkableClimb = s.agentClimb;
    return true;
}

// On success `data` is allocated by Detour and belongs to the caller, who frees it with dtFree or
// hands it to a dtNavMesh. On failure it is null and the size 0.
bool NavMeshBuilder::CreateTileData(const NavTileMesh& mesh, const std::vector<Link>& links, int layer,
                                    unsigned char** data, int* dataSize) {
    *data = nullptr;
    *dataSize = 0;
    if (mesh.polyCount() == 0 || mesh.vertCount() == 0) return false;
    // Detour stores a link as a polygon of its own, so links count towards the limit. Vertex
    // indices are 16 bits wide, with 0xffff meaning none.
    if (mesh.polyCount() + static_cast<int>(links.size()) > MAX_TILE_POLYS || mesh.vertCount() >= 0xffff) {
        Log::Error("navigation tile ({}, {}) is too large: {} polygons", mesh.tileX, mesh.tileY,
                   mesh.polyCount());
        return false;
    }

    // Lower the tile's floor by an agent height so links may start a little below or above the
    // walkable surface; vertex heights are relative to it and move up by the same cells.
    int maxY = 0;
    for (size_t i = 1; i < mesh.verts.size(); i += 3) maxY = std::max(maxY, static_cast<int>(mesh.verts[i]));
    // Heights are 16 bits wide too, so the shift is capped by the room left: an agent 25 cells
    // tall over a maxY of 65520 gets a shift of only 14.
    int shift = std::min(static_cast<int>(std::ceil(mesh.walkableHeight / mesh.ch)), 0xfffe - maxY);
    shift = std::max(shift, 0);
    // Likewise x and z start at the cell's corner: the tile covers its whole cell.
    const int shiftX = std::max(0, static_cast<int>(std::lround((mesh.bmin.x - mesh.cellMin.x) / mesh.cs)));
    // cellMin is a Vec2 of x and z, so its y is the corner's z.
    const int shiftZ = std::max(0, static_cast<int>(std::lround((mesh.bmin.z - mesh.cellMin.y) / mesh.cs)));
    std::vector<uint16_t> verts = mesh.verts;
    for (size_t i = 0; i + 2 < verts.size(); i += 3) {
        verts[i] = static_cast<uint16_t>(verts[i] + shiftX);
        verts[i + 1] = static_cast<uint16_t>(verts[i + 1] + shift);
        verts[i + 2] = static_cast<uint16_t>(verts[i + 2] + shiftZ);
    }

    std::vector<uint16_t> flags(static_cast<size_t>(mesh.polyCount()), WALKABLE_FLAG);
    std::vector<float> conVerts;
    std::vector<float> conRad;
    std::vector<uint16_t> conFlags;
    std::vector<uint8_t> conAreas;
    std::vector<uint8_t> conDir;
    std::vector<uint32_t> conIds;
    for (const Link& l : links) {
        conVerts.insert(conVerts.end(), {l.start.x, l.start.y, l.start.z, l.end.x, l.end.y, l.end.z});
        conRad.push_back(l.radius);
        conFlags.push_back(WALKABLE_FLAG);
        conAreas.push_back(l.area);
        // Without the flag a link can be taken only from start to end.
        conDir.push_back(l.bidirectional ? DT_OFFMESH_CON_BIDIR : 0);
        conIds.push_back(l.userId);
    }

    dtNavMeshCreateParams p{};
    p.verts = verts.data();
    p.vertCount = mesh.vertCount();
    p.polys = mesh.polys.data();
    p.polyAreas = mesh.areas.data();
    p.polyFlags = flags.data();
    p.polyCount = mesh.polyCount();
    p.nvp = mesh.nvp;
    // Detail vertices are in world units, not in cells relative to bmin, so they are passed
    // unshifted.
    p.detailMeshes = mesh.detailMeshes.data();
    p.detailVerts = mesh.detailVerts.data();
    p.detailVertsCount = static_cast<int>(mesh.detailVerts.size() / 3);
    p.detailTris = mesh.detailTris.data();
    p.detailTriCount = static_cast<int>(mesh.detailTris.size() / 4);
    p.offMeshConVerts = conVerts.empty() ? nullptr : conVerts.data();
    p.offMeshConRad = conRad.empty() ? nullptr : conRad.data();
    p.offMeshConFlags = conFlags.empty() ? nullptr : conFlags.data();
    p.offMeshConAreas = conAreas.empty() ? nullptr : conAreas.data();
    p.offMeshConDir = conDir.empty() ? nullptr : conDir.data();
    p.offMeshConUserID = conIds.empty() ? nullptr : conIds.data();
    p.offMeshConCount = static_cast<int>(links.size());
    p.tileX = mesh.tileX;
    p.tileY = mesh.tileY;
    p.tileLayer = layer;
    const float cellSize = static_cast<float>(mesh.cellCells) * mesh.cs;
    // The origin moves back by exactly what the vertices moved up, which keeps their world
    // positions: vertices raised by 10 cells in x go with an origin 10 cells lower.
    p.bmin[0] = mesh.bmin.x - static_cast<float>(shiftX) * mesh.cs;
    p.bmin[1] = mesh.bmin.y - static_cast<float>(shift) * mesh.ch;
    p.bmin[2] = mesh.bmin.z - static_cast<float>(shiftZ) * mesh.cs;
    p.bmax[0] = std::max(mesh.bmax.x, p.bmin[0] + cellSize);
    p.bmax[1] = mesh.bmax.y + mesh.walkableHeight;
    p.bmax[2] = std::max(mesh.bmax.z, p.bmin[2] + cellSize);
    p.walkableHeight = mesh.walkableHeight;
    p.walkableRadius = mesh.walkableRadius;
    p.walkableClimb = mesh.walkableClimb;
    p.cs = mesh.cs;
    p.ch = mesh.ch;
    p.buildBvTree = true;
    if (!dtCreateNavMeshData(&p, data, dataSize)) {
        Log::Error("navigation tile ({}, {}) could not be created", mesh.tileX, mesh.tileY);
        return false;
    }
    return true;
}

}  // namespace bf
