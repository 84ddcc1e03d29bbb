#pragma once
#include <vector>

#include "engine/core/Math.h"

namespace bf {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// One point of a solid contact, as seen by the receiving object.
struct ContactPoint {
    Vec3 point{0.0f};
    // Points from the other collider towards this one (the way this one is pushed).
    Vec3 normal{0.0f};
    // Negative while the shapes overlap.
    float separation = 0.0f;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// A solid contact handed to OnCollisionEnter / OnCollisionExit, as seen by the receiving object.
struct Collision {
    // The other collider, and its body when it has one.
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    // The other body's object when the other collider is part of a body, else the collider's
    // own object (a child collider reports its body's object here; `collider` keeps the child).
    GameObject* gameObject = nullptr;
    // Velocity of the other side relative to this one, taken just before the step in which
    // the contact began.
    Vec3 relativeVelocity{0.0f};
    // Empty for an exit.
    std::vector<ContactPoint> contacts;

    Transform* transform() const;
};

}  // namespace bf
