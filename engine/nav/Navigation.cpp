/*
 * Keeps one Detour tile mesh, path query and crowd in step with the surfaces, links and agents of
 * a world. Links are compiled into the tile their start lies in, so a changed link rebuilds its
 * surface's tiles, and tile changes raise meshVersion_, which makes agents and cached corridors
 * check themselves again. An update places or revalidates agents, moves those on a link by hand,
 * runs the crowd for the rest, then measures remaining distance, tests arrival and writes
 * transforms. Paths are planned at once and put straight into the crowd agent's corridor.
 */
#include "engine/nav/Navigation.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshLink.h"
#include "engine/nav/NavMeshSurface.h"

namespace bf {

namespace {

constexpr int MAX_TILES = 256;
constexpr int MAX_PATH = 256;
// Node pool of a path search; a search that runs out of nodes may return a partial path.
constexpr int MAX_NODES = 8192;
constexpr int MAX_LINK_CORNERS = 8;
// An agent this close to its destination has arrived and is set on it.
constexpr float ARRIVE_EPSILON = 0.05f;
// An arrived agent pushed this much further than its stopping distance walks back.
constexpr float RESUME_SLACK = 0.25f;

// Detour takes points as three floats in a row, so Vec3 must keep x, y and z adjacent in that
// order.
const float* P(const Vec3& v) {
    return &v.x;
}
float* P(Vec3& v) {
    return &v.x;
}
Vec3 V(const float* f) {
    return Vec3(f[0], f[1], f[2]);
}

// Search box for putting an agent on the mesh.
Vec3 PlacementExtents(const NavMeshAgent* a) {
    // These are half extents: an agent of radius 0.5 and height 2 looks 1 unit to each side and 2
    // units up and down.
    float r = std::max(1.0f, a->radius * 2.0f);
    return Vec3(r, std::max(2.0f, a->height), r);
}

// Search box for a destination.
Vec3 DestinationExtents(const NavMeshAgent* a) {
    // The same agent of radius 0.5 and height 2 looks 2 units sideways and 4 vertically for a
    // destination.
    float r = std::max(2.0f, a->radius * 4.0f);
    return Vec3(r, std::max(4.0f, a->height * 2.0f), r);
}

// Whether a corridor runs through exactly the polygons it did.
bool SamePath(const dtPathCorridor& c, const std::vector<uint32_t>& path) {
    const size_t count = static_cast<size_t>(c.getPathCount());
    return path.size() == count && std::equal(c.getPath(), c.getPath() + count, path.begin());
}

// Whether a corridor starts, ends and runs exactly where it did (bit for bit).
bool SameCorridor(const dtPathCorridor& c, const float* from, const float* to,
                  const std::vector<uint32_t>& path) {
    // The byte comparison can call equal values different, such as 0 and -0; that merely costs a
    // new measurement.
    return SamePath(c, path) && std::memcmp(c.getPos(), from, 3 * sizeof(float)) == 0 &&
           std::memcmp(c.getTarget(), to, 3 * sizeof(float)) == 0;
}

// Tests the tile's bounding box, not its polygons, with slack in height alone.
bool Inside(const NavTileMesh& t, const Vec3& p, float slackY) {
    return p.x >= t.bmin.x && p.x <= t.bmax.x && p.z >= t.bmin.z && p.z <= t.bmax.z &&
           p.y >= t.bmin.y - slackY && p.y <= t.bmax.y + slackY;
}

}  // namespace

// The order counts: the query and the crowd are set up on the mesh, and GrowCrowd copies filter_,
// so the include flags are set before it. ApplyAreaCosts comes last and reaches both the filter
// and the crowd's copy.
Navigation::Navigation(World& world) : world_(world), filter_(std::make_unique<dtQueryFilter>()) {
    areaCost_.fill(1.0f);
    areaCost_[NavArea::JUMP] = 2.0f;
    mesh_ = dtAllocNavMesh();
    dtNavMeshParams params{};
    params.orig[0] = params.orig[1] = params.orig[2] = 0.0f;
    params.orig[0] = params.orig[2] = NavMeshBuilder::GRID_ORIGIN;
    params.tileWidth = NavMeshBuilder::TILE_SIZE;
    params.tileHeight = NavMeshBuilder::TILE_SIZE;
    params.maxTiles = MAX_TILES;
    params.maxPolys = NavMeshBuilder::MAX_TILE_POLYS;
    if (!mesh_ || dtStatusFailed(mesh_->init(&params)))
        Log::Error("navigation: the navigation mesh could not start");
    query_ = dtAllocNavMeshQuery();
    if (!query_ || dtStatusFailed(query_->init(mesh_, MAX_NODES)))
        Log::Error("navigation: path queries could not start");
    filter_->setIncludeFlags(NavMeshBuilder::WALKABLE_FLAG);
    filter_->setExcludeFlags(0);
    GrowCrowd(32, 1.0f);
    ApplyAreaCosts();
}

// The components are not owned here and may live on, so their marks of being registered are reset
// first. The crowd and the query refer to the mesh, which is why the mesh is freed last.
Navigation::~Navigation() {
    for (NavMeshAgent* a : agents_) {
        a->crowdIndex_ = -1;
        a->registered_ = false;
    }
    for (NavMeshSurface* s : surfaces_) s->registered_ = false;
    for (NavMeshLink* l : links_) l->owner_ = nullptr;
    dtFreeCrowd(crowd_);
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
}

void Navigation::OnPhase(Phase phase, float dt) {
    if (phase == Phase::Update) UpdateAgents(dt);
}

// ---------------------------------------------------------------- queries

bool Navigation::SamplePosition(const Vec3& position, float maxDistance, NavMeshHit& hit) const {
    hit = NavMeshHit{};
    Vec3 ext(maxDistance);
    dtPolyRef ref = 0;
    Vec3 nearest(0.0f);
    query_->findNearestPoly(P(position), P(ext), filter_.get(), &ref, P(nearest));
    if (!ref) return false;
    float d = glm::distance(position, nearest);
    // The search box is a cube whose corners lie further away than maxDistance, so the real
    // distance is checked too: with a limit of 2, a point offset by (2, 0, 2) is 2.83 away and
    // refused.
    if (d > maxDistance) return false;
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    mesh_->getTileAndPolyByRef(ref, &tile, &poly);
    hit.hit = true;
    hit.position = nearest;
    hit.distance = d;
    hit.area = poly ? poly->getArea() : 0;
    return true;
}

bool Navigation::CalculatePath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners) const {
    corners.clear();
    Vec3 ext(2.0f, 4.0f, 2.0f);
    dtPolyRef startRef = 0, endRef = 0;
    Vec3 start(0.0f), end(0.0f);
    query_->findNearestPoly(P(from), P(ext), filter_.get(), &startRef, P(start));
    query_->findNearestPoly(P(to), P(ext), filter_.get(), &endRef, P(end));
    if (!startRef || !endRef) return false;
    dtPolyRef path[MAX_PATH];
    int n = 0;
    if (dtStatusFailed(
            query_->findPath(startRef, endRef, P(start), P(end), filter_.get(), path, &n, MAX_PATH)) ||
        n == 0)
        return false;
    // A partial path stops in another polygon than the wanted one. The end is moved onto that last
    // polygon, so the corners finish where the path does.
    if (path[n - 1] != endRef) query_->closestPointOnPoly(path[n - 1], P(to), P(end), nullptr);
    std::vector<float> pts(MAX_PATH * 3);
    int count = 0;
    query_->findStraightPath(P(start), P(end), path, n, pts.data(), nullptr, nullptr, &count, MAX_PATH);
    for (int i = 0; i < count; ++i) corners.push_back(V(&pts[static_cast<size_t>(i) * 3]));
    return !corners.empty();
}

void Navigation::SetAreaCost(int area, float cost) {
    if (area < 0 || area >= NavArea::COUNT) {
        Log::Error("navigation: area {} does not exist", area);
        return;
    }
    // Detour's search estimates the remaining cost from the straight distance. A cost below 1
    // would make that estimate too high and could hide the cheapest path, so 1 is the minimum.
    areaCost_[static_cast<size_t>(area)] = std::max(cost, 1.0f);
    ApplyAreaCosts();
}

float Navigation::GetAreaCost(int area) const {
    if (area < 0 || area >= NavArea::COUNT) return 1.0f;
    return areaCost_[static_cast<size_t>(area)];
}

// The crowd has its own copy of the filter, at index 0, which CrowdParams selects for the agents.
// Without this copy, planning here and steering in the crowd would weigh areas differently. No
// path is planned again by this.
void Navigation::ApplyAreaCosts() {
    for (int a = 0; a < NavArea::COUNT; ++a) filter_->setAreaCost(a, areaCost_[static_cast<size_t>(a)]);
    if (crowd_) *crowd_->getEditableFilter(0) = *filter_;
}

int Navigation::tileCount() const {
    int n = 0;
    const dtNavMesh* m = mesh_;
    // Detour keeps a fixed array of tile slots; a slot without a header is empty.
    for (int i = 0; i < m->getMaxTiles(); ++i)
        if (m->getTile(i)->header) ++n;
    return n;
}

// ---------------------------------------------------------------- surfaces and tiles

void Navigation::AddSurface(NavMeshSurface* s) {
    if (s->registered_) return;
    surfaces_.push_back(s);
    // Set before the refresh, because RefreshSurface returns at once for an unregistered surface.
    s->registered_ = true;
    if (s->hasData()) RefreshSurface(s, true);
    // Links that found no surface may lie on this one.
    for (NavMeshLink* l : std::vector<NavMeshLink*>(links_))
        if (!l->owner_) UpdateLink(l);
}

// The surface must be unregistered before its links are resolved again, or ResolveOwner could hand
// them straight back to it. Its layers are released, but its baked tiles_ stay with it for the
// next AddSurface.
void Navigation::RemoveSurface(NavMeshSurface* s) {
    if (!s->registered_) return;
    RemoveTiles(s, false);
    s->placed_.clear();
    surfaces_.erase(std::remove(surfaces_.begin(), surfaces_.end(), s), surfaces_.end());
    s->registered_ = false;
    ++meshVersion_;
    for (NavMeshLink* l : std::vector<NavMeshLink*>(links_))
        if (l->owner_ == s) {
            l->owner_ = nullptr;
            if (!l->destroyed()) UpdateLink(l);
        }
}

// With rebaked false the same polygons go back in, keeping layers and references, as after a link
// change. With true the placement starts from nothing. Either way the raised version makes agents
// check their footing and path on a later update.
void Navigation::RefreshSurface(NavMeshSurface* s, bool rebaked) {
    if (!s->registered_) return;
    RemoveTiles(s, !rebaked);
    if (rebaked) s->placed_.clear();
    AddTiles(s, !rebaked);
    ++meshVersion_;
}

void Navigation::RemoveTiles(NavMeshSurface* s, bool keepLayers) {
    for (auto& p : s->placed_) {
        // The tiles were added with DT_TILE_FREE_DATA, so Detour frees their buffers here.
        if (p.ref) mesh_->removeTile(p.ref, nullptr, nullptr);
        if (!keepLayers && p.layer >= 0) ReleaseLayer(p.tileX, p.tileY, p.layer);
        if (!keepLayers) p.layer = -1;
        // The old reference stays: it restores the salt when the same polygons come back.
    }
}

// Puts the surface's baked tiles into the mesh, with the links it owns built in. placed_ runs
// parallel to tiles_, index by index. A different size means the placements belong to other tiles,
// so they are made anew and no old reference is reused.
void Navigation::AddTiles(NavMeshSurface* s, bool reuseSalt) {
    if (s->placed_.size() != s->tiles_.size()) {
        s->placed_.assign(s->tiles_.size(), NavMeshSurface::PlacedTile{});
        reuseSalt = false;
    }
    std::vector<NavMeshLink*> owned;
    for (NavMeshLink* l : links_)
        if (ResolveOwner(l) == s) {
            l->owner_ = s;
            owned.push_back(l);
        }
    std::vector<bool> placedLink(owned.size(), false);
    for (size_t i = 0; i < s->tiles_.size(); ++i) {
        const NavTileMesh& t = s->tiles_[i];
        auto& p = s->placed_[i];
        // Given the former reference, Detour puts the tile back in its old slot with its old salt,
        // so polygon references in agents' corridors can survive a link change.
        uint32_t lastRef = reuseSalt ? p.ref : 0;
        // Cleared up front, so a tile that fails on the way counts as not placed and RemoveTiles
        // skips it.
        p.ref = 0;
        if (p.layer < 0) p.layer = AllocateLayer(t.tileX, t.tileY);
        // Without a free layer just this tile is left out; the others still go in.
        if (p.layer < 0) continue;
        p.tileX = t.tileX;
        p.tileY = t.tileY;

        std::vector<NavMeshBuilder::Link> tileLinks;
        for (size_t k = 0; k < owned.size(); ++k) {
            NavMeshLink* l = owned[k];
            Vec3 a = l->worldStart();
            Vec3 b = l->worldEnd();
            if (NavMeshBuilder::CellOf(a.x) != t.tileX || NavMeshBuilder::CellOf(a.z) != t.tileY) continue;
            placedLink[k] = true;
            float rad = std::max(0.5f, s->agentRadius * 2.0f);
            // A wide link is a row of point links across its width.
            Vec3 along = b - a;
            // The horizontal direction turned by a quarter: along (0, 0, 5) gives (-1, 0, 0). A
            // vertical link has no horizontal direction to normalize, so x is taken.
            Vec3 across = glm::length(Vec2(along.x, along.z)) > 1e-4f
                              ? glm::normalize(Vec3(-along.z, 0, along.x))
                              : Vec3(1, 0, 0);
            // One point link per agent diameter of width. With width 3 and agent radius 0.5 that
            // makes 3 links at offsets -1, 0 and 1, so the outer two lie one radius inside the
            // edges at 1.5.
            int count = l->width > 2.0f * s->agentRadius
                            ? std::max(1, static_cast<int>(std::floor(l->width / (2.0f * s->agentRadius))))
                            : 1;
            for (int c = 0; c < count; ++c) {
                float offset = count == 1 ? 0.0f
                                          : (static_cast<float>(c) / static_cast<float>(count - 1) - 0.5f) *
                                                (l->width - 2.0f * s->agentRadius);
                NavMeshBuilder::Link bl;
                bl.start = a + across * offset;
                bl.end = b + across * offset;
                bl.radius = rad;
                bl.bidirectional = l->bidirectional;
                bl.area = static_cast<uint8_t>(std::clamp(l->area, 0, NavArea::COUNT - 1));
                // The point links of a wide link share its id, so FindLink leads back to the same
                // component whichever one an agent takes.
                bl.userId = l->id_;
                tileLinks.push_back(bl);
            }
        }
        unsigned char* data = nullptr;
        int size = 0;
        if (!NavMeshBuilder::CreateTileData(t, tileLinks, p.layer, &data, &size)) continue;
        dtTileRef ref = 0;
        dtStatus st = mesh_->addTile(data, size, DT_TILE_FREE_DATA, lastRef, &ref);
        // When the old slot cannot be had, any free one will do. Detour takes over the buffer on
        // success alone, so after a failure it can be offered again, and must be freed here if the
        // second try fails too.
        if (dtStatusFailed(st) && lastRef) st = mesh_->addTile(data, size, DT_TILE_FREE_DATA, 0, &ref);
        if (dtStatusFailed(st)) {
            dtFree(data);
            Log::Error(
                "navigation surface '{}': tile ({}, {}) could not be added (the mesh holds at most {} tiles)",
                s->gameObject()->name, t.tileX, t.tileY, MAX_TILES);
            continue;
        }
        p.ref = static_cast<uint32_t>(ref);
    }
    // The flag limits this to one warning per link until UpdateLink next finds it a surface.
    for (size_t k = 0; k < owned.size(); ++k)
        if (!placedLink[k] && !owned[k]->warnedNoSurface_) {
            owned[k]->warnedNoSurface_ = true;
            Log::Warning("navigation link '{}' starts outside the polygons of surface '{}'",
                         owned[k]->gameObject()->name, s->gameObject()->name);
        }
}

// Surfaces overlapping in one grid cell need tiles that differ in layer, since Detour tells tiles
// apart by x, y and layer. The lowest free bit is taken: with layers 0 and 2 in use, the result is
// 1. The mask has 32 bits, so MAX_LAYERS must not exceed 32.
int Navigation::AllocateLayer(int tx, int ty) {
    uint32_t& used = layersInUse_[{tx, ty}];
    for (int i = 0; i < MAX_LAYERS; ++i)
        if (!(used & (1u << i))) {
            used |= 1u << i;
            return i;
        }
    Log::Error("navigation: more than {} surfaces overlap tile ({}, {})", MAX_LAYERS, tx, ty);
    return -1;
}

void Navigation::ReleaseLayer(int tx, int ty, int layer) {
    auto it = layersInUse_.find({tx, ty});
    if (it == layersInUse_.end()) return;
    it->second &= ~(1u << layer);
    if (!it->second) layersInUse_.erase(it);
}

// ---------------------------------------------------------------- links

void Navigation::AddLink(NavMeshLink* l) {
    if (std::find(links_.begin(), links_.end(), l) != links_.end()) return;
    // An id is given once and kept when the link is disabled and enabled again; 0 means none yet.
    if (!l->id_) l->id_ = nextLinkId_++;
    links_.push_back(l);
    UpdateLink(l);
}

void Navigation::RemoveLink(NavMeshLink* l) {
    auto it = std::find(links_.begin(), links_.end(), l);
    if (it == links_.end()) return;
    // Taken off the list before the refresh, because AddTiles rebuilds from links_ and would write
    // the link in again.
    links_.erase(it);
    NavMeshSurface* owner = l->owner_;
    l->owner_ = nullptr;
    if (owner) RefreshSurface(owner, false);
}

// Builds the link's current points and settings into the mesh. When the owner changes, both
// surfaces are refreshed: the old one to drop its copy, the new one to take the link in.
void Navigation::UpdateLink(NavMeshLink* l) {
    if (std::find(links_.begin(), links_.end(), l) == links_.end()) return;
    NavMeshSurface* old = l->owner_;
    NavMeshSurface* now = ResolveOwner(l);
    l->owner_ = now;
    if (old && old != now) RefreshSurface(old, false);
    if (now) {
        l->warnedNoSurface_ = false;
        RefreshSurface(now, false);
    } else if (!l->warnedNoSurface_) {
        // A link under a surface that has not baked yet is taken up by that first bake.
        NavMeshSurface* parent = l->GetComponentInParent<NavMeshSurface>();
        if (parent && parent->tiles_.empty()) return;
        l->warnedNoSurface_ = true;
        Log::Warning("navigation link '{}' lies on no navigation surface", l->gameObject()->name);
    }
}

NavMeshLink* Navigation::FindLink(uint32_t id) const {
    for (NavMeshLink* l : links_)
        if (l->id_ == id) return l;
    return nullptr;
}

// The surface above the link in the hierarchy comes first, then the present owner, then the others
// in order of registration. Asking the present owner before the rest keeps a link from hopping
// between overlapping surfaces. A surface qualifies when the start lies in the bounds of one of
// its tiles, give or take the walkable height.
NavMeshSurface* Navigation::ResolveOwner(NavMeshLink* l) const {
    Vec3 p = l->worldStart();
    auto holds = [&](NavMeshSurface* s) {
        if (!s || !s->registered_) return false;
        for (const NavTileMesh& t : s->tiles_)
            if (Inside(t, p, t.walkableHeight)) return true;
        return false;
    };
    NavMeshSurface* parent = l->GetComponentInParent<NavMeshSurface>();
    if (holds(parent)) return parent;
    if (holds(l->owner_)) return l->owner_;
    for (NavMeshSurface* s : surfaces_)
        if (holds(s)) return s;
    return nullptr;
}

// ---------------------------------------------------------------- agents

void Navigation::GrowCrowd(int capacity, float maxRadius) {
    // Agents keep their place and destination in the new crowd.
    struct Saved {
        NavMeshAgent* agent;
        Vec3 pos;
    };
    // Detour fixes the capacity and largest radius at init, so growing means a new crowd.
    // Positions are read before the old one is freed, and the indices are cleared because they
    // mean nothing in the new one. Velocities are not carried over.
    std::vector<Saved> saved;
    for (NavMeshAgent* a : agents_)
        if (a->crowdIndex_ >= 0) {
            saved.push_back({a, V(crowd_->getAgent(a->crowdIndex_)->npos)});
            a->crowdIndex_ = -1;
        }
    dtFreeCrowd(crowd_);
    crowd_ = dtAllocCrowd();
    crowdCapacity_ = capacity;
    crowdMaxRadius_ = maxRadius;
    if (!crowd_ || !crowd_->init(capacity, maxRadius, mesh_)) {
        Log::Error("navigation: the crowd of {} agents could not start", capacity);
        dtFreeCrowd(crowd_);
        // Agents now have index -1 and crowd_ is null, so UpdateAgents and PlaceAgent return
        // early.
        crowd_ = nullptr;
        return;
    }
    dtObstacleAvoidanceParams oa;
    // Starts from the crowd's own preset 0, the one CrowdParams selects, and changes just the
    // values below.
    std::memcpy(&oa, crowd_->getObstacleAvoidanceParams(0), sizeof(oa));
    oa.velBias = 0.5f;
    oa.adaptiveDivs = 5;
    oa.adaptiveRings = 2;
    oa.adaptiveDepth = 1;
    crowd_->setObstacleAvoidanceParams(0, &oa);
    *crowd_->getEditableFilter(0) = *filter_;
    for (const Saved& s : saved) {
        NavMeshAgent* a = s.agent;
        int idx = AddToCrowd(a, s.pos);
        if (idx < 0) {
            Log::Error("navigation agent '{}' lost its place in the crowd", a->gameObject()->name);
            continue;
        }
        dtCrowdAgent* ag = crowd_->getEditableAgent(idx);
        // addAgent puts the agent in the walking state. One on a link has to leave it again, or
        // the crowd would steer it while MoveOnLink moves it; its path is planned by FinishLink.
        if (a->linkPhase_ != NavMeshAgent::LinkPhase::None) {
            ag->state = DT_CROWDAGENT_STATE_OFFMESH;
        } else if (a->hasPath_ && !PlanPath(a, a->destination_)) {
            a->hasPath_ = false;
        }
    }
}

// Failing to place the agent is no error: it stays registered with index -1, and UpdateAgents
// tries again once the mesh has changed.
void Navigation::AddAgent(NavMeshAgent* a) {
    if (a->registered_) return;
    agents_.push_back(a);
    a->registered_ = true;
    a->hasPath_ = false;
    a->arrived_ = false;
    a->linkPhase_ = NavMeshAgent::LinkPhase::None;
    a->link_ = OffMeshLinkData{};
    a->remaining_ = 0.0f;
    a->status_ = NavMeshPathStatus::Invalid;
    PlaceAgent(a);
}

void Navigation::RemoveAgent(NavMeshAgent* a) {
    if (!a->registered_) return;
    DropFromCrowd(a);
    agents_.erase(std::remove(agents_.begin(), agents_.end(), a), agents_.end());
    a->registered_ = false;
    a->hasPath_ = false;
    a->arrived_ = false;
    a->linkPhase_ = NavMeshAgent::LinkPhase::None;
    a->link_ = OffMeshLinkData{};
    a->remaining_ = 0.0f;
    a->status_ = NavMeshPathStatus::Invalid;
}

void Navigation::DropFromCrowd(NavMeshAgent* a) {
    if (a->crowdIndex_ >= 0 && crowd_) crowd_->removeAgent(a->crowdIndex_);
    a->crowdIndex_ = -1;
}

bool Navigation::PlaceAgent(NavMeshAgent* a) {
    // Noted even if placement fails, so that UpdateAgents does not repeat the search until the
    // mesh changes.
    a->meshVersion_ = meshVersion_;
    if (!crowd_) return false;
    // The transform sits baseOffset above the point on the mesh; the offset is taken off on the
    // way in and added on the way out.
    Vec3 pos = a->transform()->position() - Vec3(0.0f, a->baseOffset, 0.0f);
    Vec3 ext = PlacementExtents(a);
    dtPolyRef ref = 0;
    Vec3 nearest(0.0f);
    query_->findNearestPoly(P(pos), P(ext), filter_.get(), &ref, P(nearest));
    if (!ref) return false;

    int placed = 0;
    for (NavMeshAgent* o : agents_)
        if (o->crowdIndex_ >= 0) ++placed;
    // Done before the agent is added, so it is not among those saved by GrowCrowd. The 33rd agent
    // in a crowd of 32 doubles it to 64, while a larger radius alone keeps the capacity.
    if (placed >= crowdCapacity_ || a->radius > crowdMaxRadius_)
        GrowCrowd(placed >= crowdCapacity_ ? crowdCapacity_ * 2 : crowdCapacity_,
                  std::max(crowdMaxRadius_, a->radius));
    if (!crowd_) return false;

    int idx = AddToCrowd(a, nearest);
    if (idx < 0) {
        Log::Error("navigation agent '{}' found no room in the crowd", a->gameObject()->name);
        return false;
    }
    a->warnedOffMesh_ = false;
    a->arrived_ = false;
    a->transform()->SetPosition(nearest + Vec3(0.0f, a->baseOffset, 0.0f));
    // FollowTransform compares against this value; without it, this write would look like a move
    // made by the game.
    a->lastWritten_ = a->transform()->position();
    return true;
}

dtCrowdAgentParams Navigation::CrowdParams(NavMeshAgent* a) const {
    dtCrowdAgentParams params{};
    params.radius = a->radius;
    params.height = a->height;
    params.maxAcceleration = a->acceleration;
    // A stopped or arrived agent keeps its corridor and target and is held by a top speed of zero,
    // so clearing the flag is enough to let it go on.
    params.maxSpeed = (a->isStopped || a->arrived_) ? 0.0f : a->speed;
    // For a radius of 0.5, neighbours count within 6 units and the path is shortened within 15.
    params.collisionQueryRange = a->radius * 12.0f;
    params.pathOptimizationRange = a->radius * 30.0f;
    params.separationWeight = 2.0f;
    params.updateFlags =
        DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION;
    // Avoidance keeps a radius off the mesh edge, so it is off for the last stretch: goals often
    // lie on an edge (a block, a wall, a ladder).
    if (!a->nearGoal_) params.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    params.obstacleAvoidanceType = 0;
    params.queryFilterType = 0;
    params.userData = a;
    return params;
}

int Navigation::AddToCrowd(NavMeshAgent* a, const Vec3& pos) {
    dtCrowdAgentParams params = CrowdParams(a);
    int idx = crowd_->addAgent(P(pos), &params);
    if (idx >= 0) {
        a->crowdIndex_ = idx;
        // Remembers what the crowd was given, for the comparison in PushParams. The two ranges
        // follow from the radius and need no entry of their own.
        a->pushed_ = {params.maxSpeed, params.maxAcceleration, params.radius, params.height,
                      static_cast<float>(params.updateFlags)};
    }
    return idx;
}

void Navigation::PushParams(NavMeshAgent* a, bool force) {
    if (a->crowdIndex_ < 0) return;
    // A crowd cannot take a radius above the one it was made for. GrowCrowd adds the agents with
    // fresh parameters, so nothing is left to push, but an agent may lose its place, which is why
    // UpdateAgents tests the index again afterwards.
    if (a->radius > crowdMaxRadius_) {
        GrowCrowd(crowdCapacity_, a->radius);
        return;
    }
    dtCrowdAgentParams params = CrowdParams(a);
    std::array<float, 5> now{params.maxSpeed, params.maxAcceleration, params.radius, params.height,
                             static_cast<float>(params.updateFlags)};
    if (!force && now == a->pushed_) return;
    crowd_->updateAgentParameters(a->crowdIndex_, &params);
    a->pushed_ = now;
}

// Searches in one go and writes the result into the crowd agent, as if the crowd had finished a
// request of its own. Each false return comes before the first change, so the old path is still
// there and the caller decides whether to reset it. On a link the corridor already begins at the
// far end, so the plan starts from there.
bool Navigation::PlanPath(NavMeshAgent* a, const Vec3& target) {
    if (a->crowdIndex_ < 0) return false;
    dtCrowdAgent* ag = crowd_->getEditableAgent(a->crowdIndex_);
    Vec3 ext = DestinationExtents(a);
    dtPolyRef endRef = 0;
    Vec3 end(0.0f);
    query_->findNearestPoly(P(target), P(ext), filter_.get(), &endRef, P(end));
    if (!endRef) return false;
    dtPolyRef startRef = ag->corridor.getFirstPoly();
    if (!startRef || !query_->isValidPolyRef(startRef, filter_.get())) return false;
    Vec3 start = V(ag->corridor.getPos());
    dtPolyRef path[MAX_PATH];
    int n = 0;
    dtStatus st = query_->findPath(startRef, endRef, P(start), P(end), filter_.get(), path, &n, MAX_PATH);
    if (dtStatusFailed(st) || n == 0) return false;
    // Partial either because the path ends in another polygon or because the search itself says
    // so.
    bool partial = path[n - 1] != endRef || dtStatusDetail(st, DT_PARTIAL_RESULT);
    Vec3 goal = end;
    if (path[n - 1] != endRef) query_->closestPointOnPoly(path[n - 1], P(end), P(goal), nullptr);
    ag->corridor.setCorridor(P(goal), path, n);
    ag->boundary.reset();
    ag->targetRef = path[n - 1];
    dtVcopy(ag->targetPos, P(goal));
    // A valid target with no queue entry and no replan flag makes the crowd follow this corridor
    // instead of starting a search.
    ag->targetState = DT_CROWDAGENT_TARGET_VALID;
    ag->targetReplan = false;
    ag->targetReplanTime = 0.0f;
    ag->targetPathqRef = DT_PATHQ_INVALID;
    // The wanted end is kept, not the reachable goal: when the mesh changes, Revalidate tries for
    // the whole way again.
    a->destination_ = end;
    a->hasPath_ = true;
    a->arrived_ = false;
    a->status_ = partial ? NavMeshPathStatus::Partial : NavMeshPathStatus::Complete;
    // Clearing arrived_ gives back the top speed, which has to reach the crowd before it next
    // moves the agent.
    PushParams(a, false);
    RefreshRemaining(a);
    return true;
}

bool Navigation::SetDestination(NavMeshAgent* a, const Vec3& target) {
    if (a->crowdIndex_ < 0) {
        if (!a->warnedOffMesh_) {
            // One warning is enough until PlaceAgent puts the agent on the mesh and clears the
            // flag.
            a->warnedOffMesh_ = true;
            Log::Warning("navigation agent '{}' is not on a navigation mesh: its destination is ignored",
                         a->gameObject()->name);
        }
        return false;
    }
    return PlanPath(a, target);
}

void Navigation::ResetPath(NavMeshAgent* a) {
    a->hasPath_ = false;
    a->arrived_ = false;
    a->remaining_ = 0.0f;
    a->status_ = NavMeshPathStatus::Invalid;
    // The fields above are cleared for an agent outside the crowd too; the rest needs its crowd
    // entry.
    if (a->crowdIndex_ < 0) return;
    crowd_->resetMoveTarget(a->crowdIndex_);
    dtCrowdAgent* ag = crowd_->getEditableAgent(a->crowdIndex_);
    // Cuts the corridor back to the polygon underfoot, with the agent's own position as target. On
    // a link it is left alone, since FinishLink sets it anew.
    if (a->linkPhase_ == NavMeshAgent::LinkPhase::None)
        ag->corridor.reset(ag->corridor.getFirstPoly(), ag->npos);
}

bool Navigation::Warp(NavMeshAgent* a, const Vec3& position) {
    if (!a->registered_) return false;
    Vec3 pos = position - Vec3(0.0f, a->baseOffset, 0.0f);
    Vec3 ext = PlacementExtents(a);
    dtPolyRef ref = 0;
    Vec3 nearest(0.0f);
    query_->findNearestPoly(P(pos), P(ext), filter_.get(), &ref, P(nearest));
    // Tested before anything is changed, so a position with no mesh nearby leaves the agent and
    // its path as they were.
    if (!ref) return false;
    a->linkPhase_ = NavMeshAgent::LinkPhase::None;
    a->link_ = OffMeshLinkData{};
    if (a->crowdIndex_ < 0) {
        a->transform()->SetPosition(position);
        // An agent outside the crowd is placed from its transform, hence the move just before.
        return PlaceAgent(a);
    }
    ResetPath(a);
    dtCrowdAgent* ag = crowd_->getEditableAgent(a->crowdIndex_);
    ag->corridor.reset(ref, P(nearest));
    dtVcopy(ag->npos, P(nearest));
    // Actual, desired and adjusted velocity are all cleared, or the agent would drift off from its
    // new place with its old motion.
    dtVset(ag->vel, 0, 0, 0);
    dtVset(ag->dvel, 0, 0, 0);
    dtVset(ag->nvel, 0, 0, 0);
    ag->state = DT_CROWDAGENT_STATE_WALKING;
    ag->boundary.reset();
    a->meshVersion_ = meshVersion_;
    a->transform()->SetPosition(nearest + Vec3(0.0f, a->baseOffset, 0.0f));
    a->lastWritten_ = a->transform()->position();
    return true;
}

Vec3 Navigation::AgentVelocity(const NavMeshAgent* a) const {
    if (a->crowdIndex_ < 0) return Vec3(0.0f);
    // The crowd's velocity is zeroed when a link starts, so the speed set by MoveOnLink is
    // reported instead.
    if (a->linkPhase_ != NavMeshAgent::LinkPhase::None) return a->linkVelocity_;
    return V(crowd_->getAgent(a->crowdIndex_)->vel);
}

void Navigation::SetAgentVelocity(NavMeshAgent* a, const Vec3& v) {
    if (a->crowdIndex_ < 0 || a->linkPhase_ != NavMeshAgent::LinkPhase::None) return;
    dtCrowdAgent* ag = crowd_->getEditableAgent(a->crowdIndex_);
    dtVcopy(ag->vel, P(v));
}

bool Navigation::AgentPathPending(const NavMeshAgent* a) const {
    if (a->crowdIndex_ < 0) return false;
    // PlanPath leaves the target valid at once, so this is true just while the crowd runs a search
    // of its own.
    uint8_t s = crowd_->getAgent(a->crowdIndex_)->targetState;
    return s == DT_CROWDAGENT_TARGET_REQUESTING || s == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           s == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

// Brings an agent in line with a changed mesh. If its polygon is still valid it stays where it is,
// otherwise it is put on the nearest one, or leaves the crowd when there is none. The path is then
// planned again even if the footing held, since polygons further along may be gone.
void Navigation::Revalidate(NavMeshAgent* a) {
    a->meshVersion_ = meshVersion_;
    dtCrowdAgent* ag = crowd_->getEditableAgent(a->crowdIndex_);
    dtPolyRef first = ag->corridor.getFirstPoly();
    if (!first || !query_->isValidPolyRef(first, filter_.get()) || ag->state == DT_CROWDAGENT_STATE_INVALID) {
        Vec3 ext = PlacementExtents(a);
        dtPolyRef ref = 0;
        Vec3 nearest(0.0f);
        query_->findNearestPoly(ag->npos, P(ext), filter_.get(), &ref, P(nearest));
        if (!ref) {
            // The mesh went from under it; it comes back on when a mesh appears near its transform.
            DropFromCrowd(a);
            a->hasPath_ = false;
            a->remaining_ = 0.0f;
            a->status_ = NavMeshPathStatus::Invalid;
            return;
        }
        ag->corridor.reset(ref, P(nearest));
        dtVcopy(ag->npos, P(nearest));
        ag->state = DT_CROWDAGENT_STATE_WALKING;
        ag->boundary.reset();
    }
    if (a->hasPath_) {
        // PlanPath clears arrived_. An agent that was already at its goal is checked at once, so
        // it does not start walking again for a rebuilt mesh.
        bool wasArrived = a->arrived_;
        if (!PlanPath(a, a->destination_)) {
            ResetPath(a);
        } else if (wasArrived) {
            CheckArrival(a);
        }
    }
}

// Carries over moves made to the transform from outside, found by comparing with the last position
// written here. Differences up to 0.0001 units are ignored. A short move slides along the mesh
// from the present corridor and cannot pass through walls; a long one looks for new footing.
void Navigation::FollowTransform(NavMeshAgent* a) {
    Vec3 now = a->transform()->position();
    Vec3 delta = now - a->lastWritten_;
    if (glm::dot(delta, delta) <= 1e-8f) return;
    dtCrowdAgent* ag = crowd_->getEditableAgent(a->crowdIndex_);
    Vec3 target = now - Vec3(0.0f, a->baseOffset, 0.0f);
    float jump = glm::length(Vec2(delta.x, delta.z));
    // Height does not count here. For a radius of 0.5 the limit is 1 unit: a push of 0.3 slides, a
    // shift of 5 places the agent anew.
    if (jump > std::max(1.0f, a->radius * 2.0f)) {
        // Moved far: put it down there and plan again.
        Vec3 ext = PlacementExtents(a);
        dtPolyRef ref = 0;
        Vec3 nearest(0.0f);
        query_->findNearestPoly(P(target), P(ext), filter_.get(), &ref, P(nearest));
        if (ref) {
            ag->corridor.reset(ref, P(nearest));
            dtVcopy(ag->npos, P(nearest));
            ag->boundary.reset();
            if (a->hasPath_ && !PlanPath(a, a->destination_)) ResetPath(a);
        }
    } else {
        ag->corridor.movePosition(P(target), query_, filter_.get());
        dtVcopy(ag->npos, ag->corridor.getPos());
    }
    // Set even if no mesh was found at the new place. The crowd position is then unchanged, and
    // WriteTransform brings the transform back to it.
    a->lastWritten_ = now;
}

bool Navigation::CorridorCrossesLink(NavMeshAgent* a, const dtPathCorridor& corridor) {
    const dtPolyRef* path = corridor.getPath();
    const size_t count = static_cast<size_t>(corridor.getPathCount());
    // The last answer holds as long as neither the mesh nor the polygons of the corridor have
    // changed, which spares an agent walking inside one polygon the scan.
    if (a->scannedMeshVersion_ == meshVersion_ && SamePath(corridor, a->scannedPath_)) return a->scannedHasLink_;
    bool link = false;
    for (size_t i = 0; i < count && !link; ++i) {
        const dtMeshTile* tile = nullptr;
        const dtPoly* poly = nullptr;
        if (dtStatusFailed(mesh_->getTileAndPolyByRef(path[i], &tile, &poly)) || !poly ||
            poly->getType() == DT_POLYTYPE_OFFMESH_CONNECTION)
            link = true;  // a polygon that cannot be read is left to the full search
    }
    a->scannedMeshVersion_ = meshVersion_;
    a->scannedPath_.assign(path, path + count);
    a->scannedHasLink_ = link;
    return link;
}

// Takes an agent over from the crowd when it comes near the start of a link on its path. From here
// MoveOnLink moves it, until FinishLink gives it back.
void Navigation::CheckLinkStart(NavMeshAgent* a) {
    dtCrowdAgent* ag = crowd_->getEditableAgent(a->crowdIndex_);
    if (!a->hasPath_ || a->arrived_ || ag->state != DT_CROWDAGENT_STATE_WALKING) return;
    // Only a corridor through a link's polygon has a link's start among its corners.
    if (!CorridorCrossesLink(a, ag->corridor)) return;
    float verts[MAX_LINK_CORNERS * 3];
    unsigned char flags[MAX_LINK_CORNERS];
    dtPolyRef refs[MAX_LINK_CORNERS];
    int n = ag->corridor.findCorners(verts, flags, refs, MAX_LINK_CORNERS, query_, filter_.get());
    // findCorners drops what follows the first link start, so the last corner is the one that can
    // carry the flag.
    if (n == 0 || !(flags[n - 1] & DT_STRAIGHTPATH_OFFMESH_CONNECTION)) return;
    // At least the crowd's own trigger distance, so the crowd never starts a link by itself.
    float trigger = ag->params.radius * 2.25f + 0.01f;
    // Measured on the ground plane: for a radius of 0.5 the trigger is 0.5 * 2.25 + 0.01 = 1.135
    // units.
    if (dtVdist2DSqr(ag->npos, &verts[(n - 1) * 3]) >= trigger * trigger) return;
    dtPolyRef linkRef = refs[n - 1];
    dtPolyRef pair[2];
    Vec3 start(0.0f), end(0.0f);
    // Moves the corridor past the link right away, so it now begins at the far side. start and end
    // come back in the direction of travel, also for a link taken in reverse.
    if (!ag->corridor.moveOverOffmeshConnection(linkRef, pair, P(start), P(end), query_)) return;
    const dtOffMeshConnection* con = mesh_->getOffMeshConnectionByRef(linkRef);
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    mesh_->getTileAndPolyByRef(linkRef, &tile, &poly);
    a->link_ = OffMeshLinkData{};
    a->link_.valid = true;
    a->link_.startPos = start;
    a->link_.endPos = end;
    a->link_.area = poly ? poly->getArea() : 0;
    a->linkId_ = con ? con->userId : 0;
    a->linkPhase_ = NavMeshAgent::LinkPhase::Approach;
    // In this state the crowd neither steers nor moves the agent. The velocities are cleared so
    // that none is left over when it walks again.
    ag->state = DT_CROWDAGENT_STATE_OFFMESH;
    dtVset(ag->vel, 0, 0, 0);
    dtVset(ag->dvel, 0, 0, 0);
    dtVset(ag->nvel, 0, 0, 0);
    ag->ncorners = 0;
}

void Navigation::MoveOnLink(NavMeshAgent* a, float dt) {
    dtCrowdAgent* ag = crowd_->getEditableAgent(a->crowdIndex_);
    Vec3 pos = V(ag->npos);
    float step = (a->isStopped ? 0.0f : a->speed) * dt;
    // Goes one step towards the goal and returns true on reaching it. With speed 4 and dt 0.1 a
    // step is 0.4, so a goal 1 unit away is reached on the third call. The test against 1e-4 lets
    // a stopped agent that already stands on the goal count as there, and avoids dividing by a
    // zero length.
    auto advance = [&](const Vec3& goal) {
        Vec3 d = goal - pos;
        float len = glm::length(d);
        if (len <= step || len < 1e-4f) {
            a->linkVelocity_ = len > 1e-6f && dt > 0 ? d / dt : Vec3(0.0f);
            pos = goal;
            return true;
        }
        a->linkVelocity_ = d / len * (step / std::max(dt, 1e-6f));
        pos += d / len * step;
        return false;
    };
    switch (a->linkPhase_) {
        case NavMeshAgent::LinkPhase::Approach:
            if (advance(a->link_.startPos)) {
                if (a->autoTraverseOffMeshLink) {
                    // The crossing begins with the next update; what is left of this step is not
                    // carried over.
                    a->linkPhase_ = NavMeshAgent::LinkPhase::Crossing;
                } else {
                    // From here the game carries it across: it waits standing on the link's start.
                    a->linkPhase_ = NavMeshAgent::LinkPhase::Waiting;
                    a->linkVelocity_ = Vec3(0.0f);
                    dtVcopy(ag->npos, P(pos));
                    a->transform()->SetPosition(pos + Vec3(0.0f, a->baseOffset, 0.0f));
                    // The last write before the game takes over: WriteTransform leaves a waiting
                    // agent's transform alone.
                    a->lastWritten_ = a->transform()->position();
                    return;
                }
            }
            break;
        case NavMeshAgent::LinkPhase::Crossing:
            if (advance(a->link_.endPos)) {
                dtVcopy(ag->npos, P(pos));
                FinishLink(a);
                return;
            }
            break;
        case NavMeshAgent::LinkPhase::Waiting:
            a->linkVelocity_ = Vec3(0.0f);
            break;
        case NavMeshAgent::LinkPhase::None:
            return;
    }
    dtVcopy(ag->npos, P(pos));
}

// Ends the link in any of its phases. The agent is put at the link's end, wherever its transform
// was at the time.
void Navigation::CompleteOffMeshLink(NavMeshAgent* a) {
    if (a->crowdIndex_ < 0 || a->linkPhase_ == NavMeshAgent::LinkPhase::None) return;
    FinishLink(a);
}

// Puts the agent back on the mesh at the far end, gives it back to the crowd and plans the rest of
// its way. The end point is copied first because link_ is cleared before it is used.
void Navigation::FinishLink(NavMeshAgent* a) {
    Vec3 end = a->link_.endPos;
    a->linkPhase_ = NavMeshAgent::LinkPhase::None;
    a->link_ = OffMeshLinkData{};
    a->linkId_ = 0;
    a->linkVelocity_ = Vec3(0.0f);
    dtCrowdAgent* ag = crowd_->getEditableAgent(a->crowdIndex_);
    Vec3 ext = PlacementExtents(a);
    dtPolyRef ref = 0;
    Vec3 nearest(0.0f);
    query_->findNearestPoly(P(end), P(ext), filter_.get(), &ref, P(nearest));
    // With no mesh at the far end the agent stands there outside the crowd, and UpdateAgents tries
    // to place it once the mesh changes.
    if (!ref) {
        a->transform()->SetPosition(end + Vec3(0.0f, a->baseOffset, 0.0f));
        DropFromCrowd(a);
        a->hasPath_ = false;
        a->remaining_ = 0.0f;
        return;
    }
    ag->corridor.reset(ref, P(nearest));
    dtVcopy(ag->npos, P(nearest));
    dtVset(ag->vel, 0, 0, 0);
    dtVset(ag->dvel, 0, 0, 0);
    dtVset(ag->nvel, 0, 0, 0);
    ag->state = DT_CROWDAGENT_STATE_WALKING;
    ag->boundary.reset();
    // Revalidate is skipped during a link, so the agent may hold an older version. The new footing
    // and the plan below already use the current mesh.
    a->meshVersion_ = meshVersion_;
    if (a->hasPath_ && !PlanPath(a, a->destination_)) ResetPath(a);
    a->transform()->SetPosition(nearest + Vec3(0.0f, a->baseOffset, 0.0f));
    a->lastWritten_ = a->transform()->position();
    RefreshRemaining(a);
}

void Navigation::CheckArrival(NavMeshAgent* a) {
    if (!a->hasPath_) return;
    dtCrowdAgent* ag = crowd_->getEditableAgent(a->crowdIndex_);
    // Arriving and setting off again have separate limits, so an agent jostled at its goal does
    // not flicker between the two. With a stopping distance of 1 it arrives at 1 or less and walks
    // back beyond 1.25.
    float stop = std::max(a->stoppingDistance, ARRIVE_EPSILON);
    if (!a->arrived_) {
        if (a->remaining_ > stop) return;
        a->arrived_ = true;
        // Just an agent meant to stand on the goal is moved onto it; one with a larger stopping
        // distance stays where it stopped.
        if (a->stoppingDistance <= ARRIVE_EPSILON) {
            ag->corridor.movePosition(ag->corridor.getTarget(), query_, filter_.get());
            dtVcopy(ag->npos, ag->corridor.getPos());
        }
        dtVset(ag->vel, 0, 0, 0);
        // arrived_ now makes the top speed zero, and the crowd must know before its next update.
        PushParams(a, false);
        RefreshRemaining(a);
    } else if (a->remaining_ > stop + RESUME_SLACK) {
        PlanPath(a, a->destination_);
        PushParams(a, false);
    }
}

// Adds up the way still to go: first the part up to where the corridor begins, then the corridor's
// straight path. On a link the corridor starts at the far end, so the link is counted in the first
// part: 0.5 to its start, 4 across and 6 beyond give 10.5.
void Navigation::RefreshRemaining(NavMeshAgent* a) {
    if (!a->hasPath_ || a->crowdIndex_ < 0) {
        a->remaining_ = 0.0f;
        return;
    }
    const dtCrowdAgent* ag = crowd_->getAgent(a->crowdIndex_);
    float total = 0.0f;
    Vec3 pos = V(ag->npos);
    switch (a->linkPhase_) {
        case NavMeshAgent::LinkPhase::Approach:
            total +=
                glm::distance(pos, a->link_.startPos) + glm::distance(a->link_.startPos, a->link_.endPos);
            break;
        case NavMeshAgent::LinkPhase::Waiting:
            total += glm::distance(a->link_.startPos, a->link_.endPos);
            break;
        case NavMeshAgent::LinkPhase::Crossing:
            total += glm::distance(pos, a->link_.endPos);
            break;
        case NavMeshAgent::LinkPhase::None:
            total += glm::distance(pos, V(ag->corridor.getPos()));
            break;
    }
    // The corners depend only on the corridor and the mesh under it.
    NavMeshAgent::MeasuredCorridor& m = a->measured_;
    const dtPolyRef* path = ag->corridor.getPath();
    const size_t count = static_cast<size_t>(ag->corridor.getPathCount());
    // Finding the corners is the costly part, so it is skipped while the corridor's ends, its
    // polygons and the mesh are the same, as for an agent standing still.
    const bool same = m.meshVersion == meshVersion_ && SameCorridor(ag->corridor, m.from, m.to, m.path);
    if (!same) {
        float pts[MAX_PATH * 3];
        int n = 0;
        query_->findStraightPath(ag->corridor.getPos(), ag->corridor.getTarget(), path,
                                 static_cast<int>(count), pts, nullptr, nullptr, &n, MAX_PATH);
        m.meshVersion = meshVersion_;
        std::memcpy(m.from, ag->corridor.getPos(), sizeof m.from);
        std::memcpy(m.to, ag->corridor.getTarget(), sizeof m.to);
        m.path.assign(path, path + count);
        m.corners.assign(pts, pts + static_cast<size_t>(n) * 3);
    }
    const float* pts = m.corners.data();
    const int n = static_cast<int>(m.corners.size() / 3);
    // Corner distances include height, so slopes count with their full length.
    for (int i = 0; i + 1 < n; ++i) total += dtVdist(&pts[i * 3], &pts[(i + 1) * 3]);
    a->remaining_ = total;
}

void Navigation::WriteTransform(NavMeshAgent* a, float dt) {
    if (a->linkPhase_ == NavMeshAgent::LinkPhase::Waiting) return;  // the game carries it across
    const dtCrowdAgent* ag = crowd_->getAgent(a->crowdIndex_);
    Transform* t = a->transform();
    t->SetPosition(V(ag->npos) + Vec3(0.0f, a->baseOffset, 0.0f));
    a->lastWritten_ = t->position();
    if (!a->updateRotation) return;
    Vec3 v = a->linkPhase_ == NavMeshAgent::LinkPhase::None ? V(ag->vel) : a->linkVelocity_;
    v.y = 0.0f;
    // Below 0.1 units per second the direction means little, and a zero vector could not be
    // normalized, so the agent keeps its facing. The height was dropped above to keep it upright.
    if (glm::length(v) < 0.1f) return;
    Quat goal = Math::LookRotation(glm::normalize(v));
    t->SetRotation(Math::RotateTowards(t->rotation(), goal, a->angularSpeed * dt));
}

void Navigation::UpdateAgents(float dt) {
    if (!crowd_) return;
    // Looping over a copy stays valid if agents_ changes on the way.
    std::vector<NavMeshAgent*> agents = agents_;
    for (NavMeshAgent* a : agents) {
        if (a->crowdIndex_ < 0) {
            // An agent off the mesh is tried again just when the mesh has changed since its last
            // attempt.
            if (a->meshVersion_ == meshVersion_ || !PlaceAgent(a)) continue;
        }
        PushParams(a, false);
        // PushParams may have rebuilt the crowd and Revalidate may drop the agent, so the index is
        // tested after both.
        if (a->crowdIndex_ < 0) continue;
        if (a->meshVersion_ != meshVersion_ && a->linkPhase_ == NavMeshAgent::LinkPhase::None) Revalidate(a);
        if (a->crowdIndex_ < 0) continue;
        if (a->linkPhase_ == NavMeshAgent::LinkPhase::None) {
            FollowTransform(a);
            CheckLinkStart(a);
        }
        // Not an else branch: CheckLinkStart may have just begun a link, and the agent then takes
        // its first step on it in this update.
        if (a->linkPhase_ != NavMeshAgent::LinkPhase::None) MoveOnLink(a, dt);
    }
    // Comes after the loop, so parameters, corridors and link states are current when the crowd
    // moves its walking agents.
    crowd_->update(dt, nullptr);
    for (NavMeshAgent* a : agents) {
        if (a->crowdIndex_ < 0 || !a->registered_) continue;
        if (a->linkPhase_ == NavMeshAgent::LinkPhase::None) {
            const dtCrowdAgent* ag = crowd_->getAgent(a->crowdIndex_);
            if (ag->state == DT_CROWDAGENT_STATE_OFFMESH) {
                Log::Error("navigation agent '{}' was taken over a link by the crowd", a->gameObject()->name);
            }
        }
        // The order matters: CheckArrival and nearGoal_ both read the distance measured here, and
        // the transform is written last because arriving can still move the agent onto its goal.
        RefreshRemaining(a);
        if (a->linkPhase_ == NavMeshAgent::LinkPhase::None) CheckArrival(a);
        // Takes effect with the next PushParams, which turns obstacle avoidance off close to the
        // goal: within 2 units for a radius of 0.5.
        a->nearGoal_ = a->hasPath_ && a->remaining_ < std::max(1.5f, a->radius * 4.0f);
        WriteTransform(a, dt);
    }
}

}  // namespace bf
