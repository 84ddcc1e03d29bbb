#pragma once
#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/core/World.h"
#include "engine/core/Bounds.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Layers.h"

class btCollisionObject;
class btTransform;

namespace bf {

class Collider;
class Rigidbody;

struct RaycastHit {
    Collider* collider = nullptr;
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    float distance = 0.0f;
};

// The physics world of a World (World::Get<Physics>()). In the physics phase of every frame
// it advances in fixed steps of 1/60 s (the frame time is accumulated; at most
// MAX_STEPS_PER_FRAME steps per frame, the rest is dropped), and after every step it sends
// the contact and trigger events. The rules of those events are in docs/physics.md.
class Physics : public Subsystem {
  public:
    static constexpr float FIXED_STEP = 1.0f / 60.0f;
    static constexpr int MAX_STEPS_PER_FRAME = 3;
    static constexpr float INFINITE_DISTANCE = std::numeric_limits<float>::infinity();
    // A body moving slower than 0.8 m/s and turning slower than 1 rad/s for this long falls
    // asleep with the bodies it touches (when none of them moves faster), until something
    // wakes it: a push, a new velocity, a body hitting it, the ground under it taken away.
    static constexpr float SLEEP_TIME = 0.5f;

    explicit Physics(World& world);
    ~Physics() override;
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    void OnPhase(Phase phase, float dt) override;
    void OnObjectDestroyed(GameObject* go) override;

    Vec3 gravity() const { return gravity_; }
    void SetGravity(const Vec3& g);

    // The collision matrix: ignored layer pairs neither touch nor raise events.
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;
    // The layers a collider on `layer` meets, as a mask.
    uint32_t CollisionMask(int layer) const;

    // The nearest collider along the ray within maxDistance whose object's layer is in
    // layerMask; triggers only when hitTriggers is set.
    std::optional<RaycastHit> Raycast(const Vec3& origin, const Vec3& direction,
                                      float maxDistance = INFINITE_DISTANCE, uint32_t layerMask = Layers::ALL,
                                      bool hitTriggers = false);

    // Advances exactly one fixed step now, with its events (tools and tests; the frame loop
    // steps on its own).
    void Simulate();
    uint64_t stepCount() const { return stepCount_; }
    // Touching pairs after the last step: solid contacts and trigger overlaps.
    size_t contactPairCount() const;
    size_t triggerPairCount() const;

  private:
    friend class Collider;
    friend class Rigidbody;
    struct Impl;
    struct Pair;

    // Registration, called by the components.
    void Register(Collider* c);
    void Unregister(Collider* c);
    void Forget(Collider* c);  // destroyed: its pairs end without events
    void Register(Rigidbody* b);
    void Unregister(Rigidbody* b);
    void Release(Rigidbody* b);  // destroyed: colliders waiting for it look again
    void MarkDirty(Collider* c);
    void MarkDirty(Rigidbody* b);
    void SyncBodySettings(Rigidbody* b);
    void PushVelocity(Rigidbody* b);
    void ApplyImpulse(Rigidbody* b, const Vec3& linear, const Vec3& angular);
    void TeleportNow(Rigidbody* b);
    Vec3 BodyVelocity(const Rigidbody* b) const;
    Vec3 BodyAngularVelocity(const Rigidbody* b) const;
    bool BodySleeping(const Rigidbody* b) const;
    void WakeBody(Rigidbody* b);

    // The pose of a body's Bullet body (its centre of mass, turned as its shape) for the pose of
    // its object, and back.
    static btTransform BodyPose(const Rigidbody* b, const Vec3& position, const Quat& rotation);
    static void ObjectPose(const Rigidbody* b, const btTransform& pose, Vec3& position, Quat& rotation);

    // The step.
    void SyncScene();
    void BuildCollider(Collider* c);
    void BuildBody(Rigidbody* b);
    void RemoveFromWorld(Collider* c);
    void RemoveFromWorld(Rigidbody* b);
    void DestroyObject(btCollisionObject* o, bool wake);
    void WakeAround(const Bounds& area);
    void FollowTransforms();
    void FollowStaticCollider(Collider* c, uint64_t stamp);
    void JoinGroup(Collider* c);
    void LeaveGroup(Collider* c);
    void PlaceBodyTriggers(Rigidbody* b);
    void WriteBack();
    void CollectPairs(std::vector<Pair>& out);
    void DispatchEvents();
    template <class F>
    void Deliver(Collider* self, Collider* other, F&& call);
    void RefilterAll();

    World& world_;
    std::unique_ptr<Impl> impl_;
    Vec3 gravity_{0.0f, -9.81f, 0.0f};
    std::array<uint32_t, Layers::MAX_LAYERS> collisionMask_;
    double accumulator_ = 0.0;
    uint64_t stepCount_ = 0;
    uint32_t nextPresenceId_ = 1;
    std::vector<Collider*> colliders_;
    std::vector<Rigidbody*> bodies_;
    std::vector<Collider*> dirtyColliders_;
    // Static colliders grouped by their parent (the blocks of a layer, the pieces of a wall).
    // A group is looked into only when its parent's stamps say that something under it may
    // have changed: the parent chain moved, a child moved, or the subtree's structure changed
    // (an object gained a component, changed layer, was added, moved or (de)activated).
    struct StaticGroup {
        const Transform* parent = nullptr;  // null: colliders on root objects, looked at every step
        uint64_t chainStamp = UINT64_MAX;   // the parent's stamps when the group was last looked at
        uint64_t childStamp = UINT64_MAX;
        uint64_t structureStamp = UINT64_MAX;
        std::vector<Collider*> members;
    };
    std::vector<StaticGroup> groups_;
    std::vector<int> freeGroups_;
    std::unordered_map<const Transform*, int> groupOf_;
    std::vector<Collider*> staticCandidates_;
    std::vector<Rigidbody*> dirtyBodies_;
    bool inStep_ = false;
};

}  // namespace bf
