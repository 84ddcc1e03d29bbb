#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class btCollisionObject;
class btCollisionShape;

namespace bf {

class Physics;
class Rigidbody;

enum class ColliderShape { Box, Sphere, Capsule };

// A solid or trigger volume on an object. A collider on the object of a Rigidbody, or on one
// of its children, is part of that body; a collider with no body above it is static. The
// scale of the transform applies. The collider is in the physics world while it is enabled
// and its object is active.
class Collider : public Component {
  public:
    ~Collider() override;

    virtual ColliderShape shapeType() const = 0;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    // Offset of the shape in the object's local space (scaled with the object).
    const Vec3& center() const { return center_; }
    void SetCenter(const Vec3& c);
    // How rough the surface is. Two surfaces touching rub with the product of their frictions;
    // every collider starts at DEFAULT_FRICTION, so two of them rub with 0.6. At 0 nothing
    // rubs on it: a body pushed against it still slides down it. A body rubs with the lowest
    // friction of its solid colliders.
    static constexpr float DEFAULT_FRICTION = 0.7745967f;
    float friction() const { return friction_; }
    void SetFriction(float friction);

    // The nearest Rigidbody on this object or above it, or null for a static collider.
    Rigidbody* attachedRigidbody() const;

    // World-space shape, read from the transform at the moment of the call (whether or not
    // the collider is in the physics world), for tools such as the navigation baker.
    // The axis-aligned box around the world-space shape.
    virtual Bounds bounds() const;
    // The surface as triangles: appends vertices and, per triangle, three indices into
    // `vertices`, wound so that cross(b - a, c - a) points out of the shape. Round shapes
    // are approximated by facets that lie inside the true surface.
    virtual void AppendWorldTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const = 0;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  protected:
    // A shape parameter changed: the physics world rebuilds the collider before the next step.
    void MarkShapeChanged();
    // Object-space matrix of the shape: the object's local-to-world with the center applied.
    Mat4 ShapeToWorld() const;
    // The scale of the object in world space, per axis, as magnitudes.
    Vec3 AbsoluteScale() const;
    // Facets of a capsule (a sphere when halfSegment is 0) whose inner segment runs along
    // the given local axis of `rotation` through `center`.
    static void AppendRound(const Vec3& center, const Quat& rotation, int axis, float halfSegment,
                            float radius, std::vector<Vec3>& vertices, std::vector<int>& indices);

  private:
    friend class Physics;
    friend class Rigidbody;

    bool isTrigger_ = false;
    Vec3 center_{0.0f};
    float friction_ = DEFAULT_FRICTION;

    // Physics world bookkeeping.
    Physics* physics_ = nullptr;  // set while registered
    int registryIndex_ = -1;      // slot in the world's collider list
    uint32_t presenceId_ = 0;     // new on every entry into the world; pairs are keyed by it
    bool dirty_ = false;          // waiting in the world's list to be (re)built
    Rigidbody* body_ = nullptr;   // the body this collider is built into, if any
    btCollisionShape* shape_ = nullptr;
    btCollisionObject* object_ = nullptr;  // own object: static colliders and body triggers
    Vec3 bodyLocalPosition_{0.0f};         // pose of the shape in the body's frame
    Quat bodyLocalRotation_{1, 0, 0, 0};
    bool builtTrigger_ = false;
    bool builtHears_ = false;  // someone who hears its trigger events was there when it was built
    int builtLayer_ = 0;
    uint64_t builtStamp_ = 0;
    Vec3 builtScale_{1.0f};
    int staticGroup_ = -1;  // a static collider's group of colliders under one parent
    int groupSlot_ = -1;    // its place in that group
};

}  // namespace bf
