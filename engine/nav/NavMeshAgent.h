#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/nav/NavMeshPathStatus.h"
#include "engine/nav/OffMeshLinkData.h"

namespace bf {

class Navigation;

// Walks its object over the navigation mesh to a destination, steering round other agents.
// The navigation moves agents once per frame after the components' Update (see
// docs/navigation.md). While enabled the agent owns its transform's position (and turns it
// towards its motion); moving the transform from outside slides the agent along the mesh to
// the new place. Disabling takes the agent off the mesh; enabling puts it back where its
// transform stands, without a path. The transform stands baseOffset above the mesh.
class NavMeshAgent final : public Component {
  public:
    float speed = 3.5f;
    float acceleration = 8.0f;
    float angularSpeed = 120.0f;  // degrees per second
    float stoppingDistance = 0.0f;
    float radius = 0.5f;
    float height = 2.0f;
    float baseOffset = 0.0f;
    bool updateRotation = true;
    // Stopped agents keep their path but do not move.
    bool isStopped = false;
    // When off, an agent reaching a link waits on it (isOnOffMeshLink) until
    // CompleteOffMeshLink(); the game moves it across meanwhile.
    bool autoTraverseOffMeshLink = true;

    // Plans a path at once (remainingDistance and hasPath are up to date on return). False when
    // the agent is not on the mesh or no mesh lies near the point; the old path is kept then.
    bool SetDestination(const Vec3& target);
    // The point the agent heads for: the destination moved onto the mesh.
    Vec3 destination() const;
    // Length of the rest of the path (0 without a path).
    float remainingDistance() const;
    bool hasPath() const;
    bool pathPending() const;
    NavMeshPathStatus pathStatus() const;
    void ResetPath();

    Vec3 velocity() const;
    void SetVelocity(const Vec3& v);
    // Puts the agent at the mesh point nearest `position`, without a path.
    bool Warp(const Vec3& position);
    bool isOnNavMesh() const;

    bool isOnOffMeshLink() const;
    OffMeshLinkData currentOffMeshLinkData() const;
    // Places the agent on the far end of its link; it goes on along its path.
    void CompleteOffMeshLink();

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class Navigation;
    enum class LinkPhase { None, Approach, Waiting, Crossing };

    Navigation* nav() const;

    int crowdIndex_ = -1;
    bool registered_ = false;
    bool hasPath_ = false;
    bool arrived_ = false;
    NavMeshPathStatus status_ = NavMeshPathStatus::Invalid;
    Vec3 destination_{0.0f};
    float remaining_ = 0.0f;
    Vec3 lastWritten_{0.0f};
    uint64_t meshVersion_ = 0;
    bool warnedOffMesh_ = false;

    LinkPhase linkPhase_ = LinkPhase::None;
    OffMeshLinkData link_;
    uint32_t linkId_ = 0;
    Vec3 linkVelocity_{0.0f};

    bool nearGoal_ = false;
    // Speed, acceleration, radius, height and flags last given to the crowd.
    std::array<float, 5> pushed_{};

    // The corridor the corners of the way left were last found along, and those corners: an
    // agent standing with a path asks for the same ones every frame.
    struct MeasuredCorridor {
        uint64_t meshVersion = 0;  // 0: nothing measured
        float from[3] = {};
        float to[3] = {};
        std::vector<uint32_t> path;
        std::vector<float> corners;  // x, y, z of each
    };
    MeasuredCorridor measured_;
    // The corridor last looked through for links, and whether it crosses one.
    uint64_t scannedMeshVersion_ = 0;  // 0: nothing looked through
    std::vector<uint32_t> scannedPath_;
    bool scannedHasLink_ = false;
};

}  // namespace bf
