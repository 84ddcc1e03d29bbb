#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/nav/NavArea.h"
#include "engine/nav/NavMeshHit.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtCrowd;
class dtQueryFilter;
class dtPathCorridor;
struct dtCrowdAgentParams;

namespace bf {

class NavMeshAgent;
class NavMeshLink;
class NavMeshSurface;

// The world's navigation: one navigation mesh made of the tiles every enabled surface baked,
// their links, and the crowd of agents walking on it. Agents move in the Update phase, after
// the components' Update (which set destinations) and before routines, tweens and LateUpdate
// (which see the new positions). See docs/navigation.md.
class Navigation : public Subsystem {
  public:
    // Surfaces overlapping one tile cell at most.
    static constexpr int MAX_LAYERS = 32;

    explicit Navigation(World& world);
    ~Navigation() override;
    Navigation(const Navigation&) = delete;
    Navigation& operator=(const Navigation&) = delete;

    void OnPhase(Phase phase, float dt) override;

    // Nearest mesh point within maxDistance of `position`.
    bool SamplePosition(const Vec3& position, float maxDistance, NavMeshHit& hit) const;
    // Corner points of the shortest path (empty when none). Partial paths end at the nearest
    // reachable point.
    bool CalculatePath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners) const;
    void SetAreaCost(int area, float cost);
    float GetAreaCost(int area) const;
    int tileCount() const;
    // Grows whenever tiles come or go.
    uint64_t meshVersion() const { return meshVersion_; }

    // ---- used by the navigation components
    void AddSurface(NavMeshSurface* s);
    void RemoveSurface(NavMeshSurface* s);
    // Replaces the polygons a surface has in the mesh with its current tiles.
    void RefreshSurface(NavMeshSurface* s, bool rebaked);
    void AddLink(NavMeshLink* l);
    void RemoveLink(NavMeshLink* l);
    void UpdateLink(NavMeshLink* l);
    NavMeshLink* FindLink(uint32_t id) const;
    void AddAgent(NavMeshAgent* a);
    void RemoveAgent(NavMeshAgent* a);
    bool SetDestination(NavMeshAgent* a, const Vec3& target);
    void ResetPath(NavMeshAgent* a);
    bool Warp(NavMeshAgent* a, const Vec3& position);
    void CompleteOffMeshLink(NavMeshAgent* a);
    Vec3 AgentVelocity(const NavMeshAgent* a) const;
    void SetAgentVelocity(NavMeshAgent* a, const Vec3& v);
    bool AgentPathPending(const NavMeshAgent* a) const;

  private:
    void UpdateAgents(float dt);
    bool PlaceAgent(NavMeshAgent* a);
    void DropFromCrowd(NavMeshAgent* a);
    dtCrowdAgentParams CrowdParams(NavMeshAgent* a) const;
    int AddToCrowd(NavMeshAgent* a, const Vec3& pos);
    void PushParams(NavMeshAgent* a, bool force);
    void Revalidate(NavMeshAgent* a);
    void FollowTransform(NavMeshAgent* a);
    void CheckLinkStart(NavMeshAgent* a);
    bool CorridorCrossesLink(NavMeshAgent* a, const dtPathCorridor& corridor);
    void MoveOnLink(NavMeshAgent* a, float dt);
    void FinishLink(NavMeshAgent* a);
    void CheckArrival(NavMeshAgent* a);
    void RefreshRemaining(NavMeshAgent* a);
    void WriteTransform(NavMeshAgent* a, float dt);
    bool PlanPath(NavMeshAgent* a, const Vec3& target);
    void GrowCrowd(int capacity, float maxRadius);
    void RemoveTiles(NavMeshSurface* s, bool keepLayers);
    void AddTiles(NavMeshSurface* s, bool reuseSalt);
    NavMeshSurface* ResolveOwner(NavMeshLink* l) const;
    int AllocateLayer(int tx, int ty);
    void ReleaseLayer(int tx, int ty, int layer);
    void ApplyAreaCosts();

    World& world_;
    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    dtCrowd* crowd_ = nullptr;
    std::unique_ptr<dtQueryFilter> filter_;
    int crowdCapacity_ = 0;
    float crowdMaxRadius_ = 0.0f;
    std::array<float, NavArea::COUNT> areaCost_{};
    uint64_t meshVersion_ = 1;
    uint32_t nextLinkId_ = 1;

    std::vector<NavMeshSurface*> surfaces_;
    std::vector<NavMeshLink*> links_;
    std::vector<NavMeshAgent*> agents_;
    std::map<std::pair<int, int>, uint32_t> layersInUse_;
};

}  // namespace bf
