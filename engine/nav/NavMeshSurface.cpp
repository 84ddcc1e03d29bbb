/*
 * Gathers the triangles of static colliders, splits their extent into cells of the world's tile
 * grid and bakes a polygon tile per cell. BuildNavMesh goes from clamped settings to an optional
 * collection box, candidate objects, triangles and a parallel bake. The result replaces tiles_,
 * the surface's own copy, and Navigation swaps the runtime tiles at once if the surface is
 * registered. Otherwise the tiles wait until OnEnable registers it.
 */
#include "engine/nav/NavMeshSurface.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Parallel.h"
#include "engine/core/World.h"
#include "engine/nav/NavBuildInput.h"
#include "engine/nav/NavBuildSettings.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace bf {

namespace {

// Touching boxes count as overlapping, so a floor lying exactly on the edge of the volume is taken
// in.
bool Overlaps(const Vec3& amin, const Vec3& amax, const Vec3& bmin, const Vec3& bmax) {
    return amin.x <= bmax.x && amax.x >= bmin.x && amin.y <= bmax.y && amax.y >= bmin.y && amin.z <= bmax.z &&
           amax.z >= bmin.z;
}

void CollectSubtree(GameObject* go, std::vector<GameObject*>& out) {
    out.push_back(go);
    for (Transform* c : go->transform()->children()) CollectSubtree(c->gameObject(), out);
}

}  // namespace

void NavMeshSurface::OnEnable() {
    gameObject()->world()->Get<Navigation>().AddSurface(this);
}

void NavMeshSurface::OnDisable() {
    if (Navigation* n = gameObject()->world()->TryGet<Navigation>()) n->RemoveSurface(this);
}

void NavMeshSurface::OnDestroy() {
    tiles_.clear();
    placed_.clear();
}

bool NavMeshSurface::BuildNavMesh() {
    World& world = *gameObject()->world();
    NavBuildSettings settings;
    settings.agentRadius = std::max(agentRadius, 0.0f);
    settings.agentHeight = std::max(agentHeight, 0.01f);
    settings.agentClimb = std::max(agentClimb, 0.0f);
    settings.agentSlope = std::clamp(agentSlope, 0.0f, 89.0f);
    settings.minRegionArea = std::max(minRegionArea, 0.0f);
    // Whole cells per tile, so tiles of one surface meet exactly.
    float wanted = voxelSize > 0.0f ? voxelSize : std::max(agentRadius, 0.03f) / 3.0f;
    // The lower bound of 0.01 keeps a tile to about 3200 cells a side, however small the voxel
    // size or radius asked for.
    wanted = std::max(wanted, 0.01f);
    // Rounding up makes the voxel finer, never coarser: a wanted size of 0.3 gives 106.67, hence
    // 107 cells of about 0.299 and a cell height of about 0.15.
    float cells = std::ceil(NavMeshBuilder::TILE_SIZE / wanted);
    settings.cellSize = NavMeshBuilder::TILE_SIZE / cells;
    settings.cellHeight = settings.cellSize * 0.5f;

    // The collection box in world space.
    Vec3 volMin(0.0f), volMax(0.0f);
    const bool useVolume = collectObjects == NavCollectObjects::Volume;
    if (useVolume) {
        Mat4 m = transform()->localToWorldMatrix();
        Vec3 h = size * 0.5f;
        // All eight corners go through the matrix, since a rotated box needs a new minimum and
        // maximum; the world box encloses it and can be larger.
        for (int i = 0; i < 8; ++i) {
            Vec3 corner = center + Vec3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
            Vec3 w(m * Vec4(corner, 1.0f));
            if (i == 0) volMin = volMax = w;
            volMin = glm::min(volMin, w);
            volMax = glm::max(volMax, w);
        }
    }

    std::vector<GameObject*> candidates;
    if (collectObjects == NavCollectObjects::Children) {
        CollectSubtree(gameObject(), candidates);
    } else {
        for (auto& o : world.objects()) candidates.push_back(o.get());
    }

    NavBuildInput input;
    const uint8_t area = static_cast<uint8_t>(std::clamp(defaultArea, 0, NavArea::COUNT - 1));
    std::vector<Collider*> colliders;
    std::vector<Vec3> vertices;
    std::vector<int> indices;
    for (GameObject* go : candidates) {
        if (go->destroyed() || !go->activeInHierarchy()) continue;
        // A layer outside 0 to 31 has no bit in the mask and shifting by it would be undefined, so
        // such an object is kept.
        if (go->layer() >= 0 && go->layer() < 32 && !(layerMask & (1u << go->layer()))) continue;
        colliders.clear();
        go->GetComponents(colliders);
        if (colliders.empty()) continue;
        if (go->GetComponentInParent<NavMeshAgent>()) continue;  // agents never block themselves
        for (Collider* c : colliders) {
            // Only what stands still: triggers are not solid, and bodies move on.
            if (!c->enabled() || c->isTrigger() || c->attachedRigidbody()) continue;
            if (useVolume) {
                Bounds b = c->bounds();
                if (!Overlaps(b.min(), b.max(), volMin, volMax)) continue;
            }
            vertices.clear();
            indices.clear();
            c->AppendWorldTriangles(vertices, indices);
            input.AddMesh(vertices, indices, area);
        }
    }

    std::vector<NavTileMesh> baked;
    Vec3 clipMin(0.0f), clipMax(0.0f);
    bool haveGeometry = !input.empty();
    if (haveGeometry) {
        if (useVolume) {
            clipMin = volMin;
            clipMax = volMax;
        } else {
            input.Bounds(clipMin, clipMax);
            // One cell height of margin on both sides keeps perfectly flat ground from giving a
            // clip box without thickness.
            clipMin.y -= settings.cellHeight;
            clipMax.y += settings.cellHeight;
        }
        int tx0 = NavMeshBuilder::CellOf(clipMin.x), tx1 = NavMeshBuilder::CellOf(clipMax.x);
        int tz0 = NavMeshBuilder::CellOf(clipMin.z), tz1 = NavMeshBuilder::CellOf(clipMax.z);
        std::vector<std::pair<int, int>> cells;
        for (int tz = tz0; tz <= tz1; ++tz)
            for (int tx = tx0; tx <= tx1; ++tx) cells.emplace_back(tx, tz);
        // Tiles are baked from the same input, each on its own: spread over the machine's
        // cores, kept in their row order.
        std::vector<NavTileMesh> tiles(cells.size());
        // Not vector<bool>: its elements share bytes, so threads writing neighbouring results
        // would race.
        std::vector<char> built(cells.size(), 0);
        ParallelFor(cells.size(), [&](size_t i) {
            built[i] = NavMeshBuilder::BuildTile(input, settings, cells[i].first, cells[i].second, clipMin,
                                                 clipMax, tiles[i]);
        });
        for (size_t i = 0; i < cells.size(); ++i)
            if (built[i]) baked.push_back(std::move(tiles[i]));
    }
    tiles_ = std::move(baked);
    // Passing true gives up the old layers and tile references, since new tiles need not match the
    // old ones by index. An empty bake goes through here too and takes the previous polygons off
    // the mesh.
    if (registered_) world.Get<Navigation>().RefreshSurface(this, true);
    if (tiles_.empty()) {
        Log::Warning("navigation surface '{}' found {} to walk on", gameObject()->name,
                     haveGeometry ? "nothing" : "no geometry");
        return false;
    }
    return true;
}

void NavMeshSurface::RemoveData() {
    World& world = *gameObject()->world();
    if (registered_) {
        if (Navigation* n = world.TryGet<Navigation>()) {
            // Emptied before the refresh, which then takes out the tiles listed in placed_ and
            // finds nothing to add.
            tiles_.clear();
            n->RefreshSurface(this, true);
        }
    }
    tiles_.clear();
    placed_.clear();
}

int NavMeshSurface::polygonCount() const {
    int n = 0;
    for (const NavTileMesh& t : tiles_) n += t.polyCount();
    return n;
}

bool NavMeshSurface::bakedBounds(Vec3& bmin, Vec3& bmax) const {
    if (tiles_.empty()) return false;
    bmin = tiles_[0].bmin;
    bmax = tiles_[0].bmax;
    for (const NavTileMesh& t : tiles_) {
        bmin = glm::min(bmin, t.bmin);
        bmax = glm::max(bmax, t.bmax);
    }
    return true;
}

}  // namespace bf
