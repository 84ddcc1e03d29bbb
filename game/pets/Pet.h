#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace bf {
class Animator;
class NavMeshAgent;
}  // namespace bf

namespace bf::game {

// The follower on a pet model: a navigation agent that walks after its target (the character,
// or the pet before it in the chain) and plays its walk while it moves. A follower left far
// behind (its target rode a lift, went through a portal, or stands where no walkable way leads)
// is put down just behind its target.
class Pet : public Component {
  public:
    // Farther than this from its target a follower catches up at once.
    static constexpr float CATCH_UP_DISTANCE = 12.0f;
    // Where a follower that catches up is put down: this far behind its target.
    static constexpr float CATCH_UP_GAP = 1.5f;
    // A follower shown or put down where no walkable ground is (the character let go of the
    // ladder up the shaft, the pit floor went down a layer under it) goes onto the nearest
    // ground within this reach of that spot.
    static constexpr float GROUND_REACH = 12.0f;
    // Below this speed for a while the walk gives way to standing.
    static constexpr float WALK_SPEED = 0.3f;
    static constexpr float REST_AFTER_SECONDS = 0.25f;
    // Pace: the target's speed plus this much per unit of distance beyond the stopping
    // distance, and at least this slow.
    static constexpr float PACE_GAIN = 3.0f;
    static constexpr float MIN_PACE = 1.0f;

    NavMeshAgent* agentComponent = nullptr;
    Transform* followTarget = nullptr;
    bool follow = false;
    Animator* animator = nullptr;  // plays "Run" while walking, "Idle" while standing
    std::string petName;           // for the log

    // Follows `target` from now on.
    void Initialize(Transform* target);

    // Puts the follower on the walkable ground nearest `spot` (the spot itself when it is
    // walkable). False, and the follower stays where it is, with no ground within reach.
    bool PutDown(const Vec3& spot);

    void OnEnable() override;
    void Update() override;

  private:
    void Walk(const Vec3& target);
    void CatchUp(const Vec3& target);
    void BackOnGround(const Vec3& target);
    Vec3 BehindTarget(const Vec3& target) const;
    void Animate();
    void LogSite();
    int lastSite_ = -1;
    bool walking_ = false;
    float slowFor_ = 0;
    float topSpeed_ = 0;
    Vec3 lastTarget_{0.0f};
    bool hasLastTarget_ = false;
    bool waitingForGround_ = false;
};

}  // namespace bf::game
