#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class btCollisionShape;
class btRigidBody;

namespace bf {

class Collider;
class Physics;

enum class ForceMode {
    Force,           // mass times distance per second squared, over the next step
    Acceleration,    // distance per second squared over the next step, whatever the mass
    Impulse,         // mass times distance per second, at once
    VelocityChange,  // distance per second, at once, whatever the mass
};

enum class CollisionDetectionMode {
    Discrete,
    Continuous,         // swept against everything: fast bodies do not tunnel
    ContinuousDynamic,  // the same here
};

// Freezes, in world axes, as bit flags.
namespace RigidbodyConstraints {
inline constexpr uint32_t NONE = 0;
inline constexpr uint32_t FREEZE_POSITION_X = 1u << 1;
inline constexpr uint32_t FREEZE_POSITION_Y = 1u << 2;
inline constexpr uint32_t FREEZE_POSITION_Z = 1u << 3;
inline constexpr uint32_t FREEZE_ROTATION_X = 1u << 4;
inline constexpr uint32_t FREEZE_ROTATION_Y = 1u << 5;
inline constexpr uint32_t FREEZE_ROTATION_Z = 1u << 6;
inline constexpr uint32_t FREEZE_POSITION = FREEZE_POSITION_X | FREEZE_POSITION_Y | FREEZE_POSITION_Z;
inline constexpr uint32_t FREEZE_ROTATION = FREEZE_ROTATION_X | FREEZE_ROTATION_Y | FREEZE_ROTATION_Z;
inline constexpr uint32_t FREEZE_ALL = FREEZE_POSITION | FREEZE_ROTATION;
}  // namespace RigidbodyConstraints

// A body moved by the physics world. Dynamic bodies fall, collide and write their pose to
// the transform after every step; kinematic bodies follow their transform (tweens and game
// code move them), push dynamic bodies out of the way and raise trigger events. The
// colliders of the object and of its children (down to the next Rigidbody) make up its shape.
class Rigidbody final : public Component {
  public:
    static constexpr float UNLIMITED = 1e32f;

    ~Rigidbody() override;

    float mass() const { return mass_; }
    void SetMass(float m);
    bool isKinematic() const { return isKinematic_; }
    void SetKinematic(bool kinematic);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use);

    // World units per second. A kinematic body reports the velocity of its last move.
    Vec3 velocity() const;
    void SetVelocity(const Vec3& v);
    // Radians per second about the world axes.
    Vec3 angularVelocity() const;
    void SetAngularVelocity(const Vec3& w);
    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);

    // Linear and angular drag: the velocity shrinks by 1 / (1 + drag * dt) every step.
    float drag() const { return drag_; }
    void SetDrag(float d);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float d);
    // The fastest the body is pushed out of an overlap (world units per second).
    float maxDepenetrationVelocity() const { return maxDepenetrationVelocity_; }
    void SetMaxDepenetrationVelocity(float v);
    CollisionDetectionMode collisionDetectionMode() const { return collisionDetectionMode_; }
    void SetCollisionDetectionMode(CollisionDetectionMode mode);
    uint32_t constraints() const { return constraints_; }
    void SetConstraints(uint32_t flags);

    // The body's pose is the transform's. SetPosition and SetRotation teleport it (a kinematic
    // body pushes nothing on the way); MovePosition and MoveRotation move a kinematic body
    // through the space between in the next step, pushing dynamic bodies and raising
    // triggers, and teleport a dynamic one.
    Vec3 position() const;
    Quat rotation() const;
    void SetPosition(const Vec3& p);
    void SetRotation(const Quat& q);
    void MovePosition(const Vec3& p);
    void MoveRotation(const Quat& q);

    // The centre of mass in world space: the volume-weighted centre of the solid colliders.
    Vec3 worldCenterOfMass() const;
    bool IsSleeping() const;
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    friend class Physics;
    friend class Collider;
    void MarkChanged();    // rebuilt before the next step
    void ApplySettings();  // pushes the cheap settings to a built body
    void ApplyImpulse(const Vec3& linear, const Vec3& angular);

    float mass_ = 1.0f;
    bool isKinematic_ = false;
    bool useGravity_ = true;
    Vec3 velocity_{0.0f};
    Vec3 angularVelocity_{0.0f};
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    float maxDepenetrationVelocity_ = UNLIMITED;
    CollisionDetectionMode collisionDetectionMode_ = CollisionDetectionMode::Discrete;
    uint32_t constraints_ = RigidbodyConstraints::NONE;

    // Physics world bookkeeping.
    Physics* physics_ = nullptr;
    int registryIndex_ = -1;
    bool dirty_ = false;
    btRigidBody* body_ = nullptr;
    btCollisionShape* shape_ = nullptr;  // compound of the solid colliders, the one solid, or empty
    bool shapeIsCollider_ = false;       // shape_ is the one solid collider's own shape
    std::vector<Collider*> colliders_;   // attached colliders in the world
    Vec3 centerOfMass_{0.0f};            // in the body's unscaled local frame
    Quat shapeRotation_{1, 0, 0, 0};     // of the shape's frame in the body's frame
    uint64_t syncedStamp_ = 0;           // transform stamp after the last sync
    Vec3 pendingForce_{0.0f};
    Vec3 pendingTorque_{0.0f};
    Vec3 stepStartVelocity_{0.0f};
};

}  // namespace bf
