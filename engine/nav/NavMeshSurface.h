#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/nav/NavArea.h"
#include "engine/nav/NavTileMesh.h"

namespace bf {

class Navigation;

// Which objects a surface bakes from.
enum class NavCollectObjects {
    All,       // every active object in the world
    Volume,    // objects reaching into the box (center, size) around the surface; the bake is cut to it
    Children,  // the surface's own object and everything under it
};

// Bakes the walkable geometry under its object into the world's navigation mesh, on demand.
// Geometry is the static colliders of the collected objects (solid colliders with no rigid body:
// triggers, and bodies that move, never count); objects carrying a navigation agent are never
// baked. Only the faces looking up within the slope limit are walked; everything else blocks.
// Several surfaces may exist per site; agents cross from one to another over links. The baked
// polygons leave the navigation mesh while the surface is disabled and come back when enabled.
class NavMeshSurface : public Component {
  public:
    NavCollectObjects collectObjects = NavCollectObjects::Children;
    // The collection box in the surface's local space (Volume).
    Vec3 center{0.0f, 2.0f, 0.0f};
    Vec3 size{10.0f, 4.0f, 10.0f};
    // Object layers that count (bit per layer).
    uint32_t layerMask = 0xffffffffu;
    // Area of baked geometry that names none.
    int defaultArea = NavArea::WALKABLE;
    // The agents this surface is baked for.
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentClimb = 0.4f;
    float agentSlope = 45.0f;
    // Voxel size in world units; 0 picks a third of the agent radius.
    float voxelSize = 0.0f;
    // Islands smaller than this (square units) are dropped.
    float minRegionArea = 2.0f;

    // Bakes again from the current geometry and replaces this surface's polygons; agents on it
    // stay on it and keep their destinations. Returns false when nothing walkable was found.
    bool BuildNavMesh();
    // Removes the baked polygons.
    void RemoveData();
    bool hasData() const { return !tiles_.empty(); }
    int polygonCount() const;
    // World bounds of the last bake's polygons.
    bool bakedBounds(Vec3& bmin, Vec3& bmax) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    friend class Navigation;
    struct PlacedTile {
        uint32_t ref = 0;  // runtime tile, 0 while not in the navigation mesh
        int layer = -1;
        int tileX = 0;
        int tileY = 0;
    };
    std::vector<NavTileMesh> tiles_;
    std::vector<PlacedTile> placed_;
    bool registered_ = false;
};

}  // namespace bf
