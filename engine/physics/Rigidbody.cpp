/*
 * Keeps a body's settings and motion in plain fields and forwards changes to the physics world
 * once a Bullet body has been built. Enabling fetches the world and registers with it; from then
 * on, a change takes one of three routes: mark the body for a rebuild, sync cheap settings in
 * place, or push velocities, impulses and teleports straight through. Until the body exists,
 * setters only update the fields, which supply its starting state. Getters for velocity prefer the
 * live body, so the stored copies may lag behind it. Forces gather in pending sums, while impulses
 * act at once.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"

namespace bf {

namespace {
// Relies on the Y and Z flags being the next two bits after xFlag. With xFlag at bit 4 and only
// bit 5 set in constraints, (1, 2, 3) becomes (1, 0, 3).
Vec3 Masked(const Vec3& v, uint32_t constraints, uint32_t xFlag) {
    return Vec3((constraints & xFlag) ? 0.0f : v.x, (constraints & (xFlag << 1)) ? 0.0f : v.y,
                (constraints & (xFlag << 2)) ? 0.0f : v.z);
}
}  // namespace

Rigidbody::~Rigidbody() {
    // Nothing in this class clears physics_, so this can follow the same call from OnDisable or
    // OnDestroy.
    if (physics_) physics_->Unregister(this);
}

void Rigidbody::OnEnable() {
    physics_ = &gameObject()->world()->Get<Physics>();
    physics_->Register(this);
}

void Rigidbody::OnDisable() {
    if (physics_) physics_->Unregister(this);
}

void Rigidbody::OnDestroy() {
    if (physics_) {
        physics_->Unregister(this);
        physics_->Release(this);
    }
}

void Rigidbody::MarkChanged() {
    // The index is -1 until registration; changes made before then simply stay in the fields.
    if (physics_ && registryIndex_ >= 0) physics_->MarkDirty(this);
}

void Rigidbody::ApplySettings() {
    if (physics_ && body_) physics_->SyncBodySettings(this);
}

void Rigidbody::SetMass(float m) {
    // Zero and negative masses become 1e-7, which keeps the divisions by mass_ in ApplyImpulse
    // defined.
    m = std::max(m, 1e-7f);
    if (mass_ == m) return;
    mass_ = m;
    MarkChanged();
}

void Rigidbody::SetKinematic(bool kinematic) {
    if (isKinematic_ == kinematic) return;
    // Keep what the body was doing: a body made kinematic and dynamic again carries on.
    velocity_ = velocity();
    angularVelocity_ = angularVelocity();
    isKinematic_ = kinematic;
    MarkChanged();
}

void Rigidbody::SetUseGravity(bool use) {
    if (useGravity_ == use) return;
    useGravity_ = use;
    ApplySettings();
}

Vec3 Rigidbody::velocity() const {
    if (physics_ && body_) return physics_->BodyVelocity(this);
    return velocity_;
}

void Rigidbody::SetVelocity(const Vec3& v) {
    // The field must be written first, because PushVelocity is handed only the body, not the new
    // value.
    velocity_ = Masked(v, constraints_, RigidbodyConstraints::FREEZE_POSITION_X);
    if (physics_ && body_) physics_->PushVelocity(this);
}

Vec3 Rigidbody::angularVelocity() const {
    if (physics_ && body_) return physics_->BodyAngularVelocity(this);
    return angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vec3& w) {
    angularVelocity_ = Masked(w, constraints_, RigidbodyConstraints::FREEZE_ROTATION_X);
    if (physics_ && body_) physics_->PushVelocity(this);
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
    if (isKinematic_) return;
    switch (mode) {
        case ForceMode::Force:
            // Calls add up: forces of 10 and 5 along one axis leave 15 pending.
            pendingForce_ += force;
            break;
        case ForceMode::Acceleration:
            pendingForce_ += force * mass_;
            break;
        case ForceMode::Impulse:
            ApplyImpulse(force, Vec3(0.0f));
            break;
        case ForceMode::VelocityChange:
            // Scaling by mass cancels the later division: a change of 3 on a mass of 2 is an
            // impulse of 6, which adds 3 to the velocity.
            ApplyImpulse(force * mass_, Vec3(0.0f));
            break;
    }
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
    if (isKinematic_) return;
    switch (mode) {
        case ForceMode::Force:
            pendingTorque_ += torque;
            break;
        case ForceMode::Acceleration:
            pendingTorque_ += torque * mass_;
            break;
        case ForceMode::Impulse:
            ApplyImpulse(Vec3(0.0f), torque);
            break;
        case ForceMode::VelocityChange:
            ApplyImpulse(Vec3(0.0f), torque * mass_);
            break;
    }
}

void Rigidbody::ApplyImpulse(const Vec3& linear, const Vec3& angular) {
    if (physics_ && body_) {
        physics_->ApplyImpulse(this, linear, angular);
        return;
    }
    // Not in the world yet: the body starts with the change.
    velocity_ = Masked(velocity_ + linear / mass_, constraints_, RigidbodyConstraints::FREEZE_POSITION_X);
    angularVelocity_ =
        Masked(angularVelocity_ + angular / mass_, constraints_, RigidbodyConstraints::FREEZE_ROTATION_X);
}

void Rigidbody::SetDrag(float d) {
    // A negative drag would make the factor 1 / (1 + drag * dt) exceed 1 and speed the body up, so
    // it is held at zero.
    drag_ = std::max(d, 0.0f);
    ApplySettings();
}

void Rigidbody::SetAngularDrag(float d) {
    angularDrag_ = std::max(d, 0.0f);
    ApplySettings();
}

void Rigidbody::SetMaxDepenetrationVelocity(float v) {
    maxDepenetrationVelocity_ = std::max(v, 0.0f);
    ApplySettings();
}

void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode mode) {
    collisionDetectionMode_ = mode;
    ApplySettings();
}

void Rigidbody::SetConstraints(uint32_t flags) {
    // Bits outside the six axis flags are dropped.
    constraints_ = flags & RigidbodyConstraints::FREEZE_ALL;
    // Starts from the live velocity, so free axes keep their motion and newly frozen ones stop at
    // once. Lifting a freeze later does not bring the lost speed back.
    velocity_ = Masked(velocity(), constraints_, RigidbodyConstraints::FREEZE_POSITION_X);
    angularVelocity_ = Masked(angularVelocity(), constraints_, RigidbodyConstraints::FREEZE_ROTATION_X);
    ApplySettings();
    if (physics_ && body_) physics_->PushVelocity(this);
}

Vec3 Rigidbody::position() const {
    return transform()->position();
}

Quat Rigidbody::rotation() const {
    return transform()->rotation();
}

void Rigidbody::SetPosition(const Vec3& p) {
    // The transform has to change before TeleportNow, which receives no pose of its own.
    transform()->SetPosition(p);
    if (physics_ && body_) physics_->TeleportNow(this);
}

void Rigidbody::SetRotation(const Quat& q) {
    transform()->SetRotation(q);
    if (physics_ && body_) physics_->TeleportNow(this);
}

void Rigidbody::MovePosition(const Vec3& p) {
    // Unlike SetPosition, leaves the Bullet body where it is, so the move is taken up by the next
    // step.
    transform()->SetPosition(p);
}

void Rigidbody::MoveRotation(const Quat& q) {
    transform()->SetRotation(q);
}

Vec3 Rigidbody::worldCenterOfMass() const {
    return position() + rotation() * centerOfMass_;
}

bool Rigidbody::IsSleeping() const {
    // A body that has not been built counts as awake.
    return physics_ && body_ && physics_->BodySleeping(this);
}

void Rigidbody::WakeUp() {
    if (physics_ && body_) physics_->WakeBody(this);
}

}  // namespace bf
