/*
 * Holds what the collider shapes share and ties their lifetime to the physics world. Enabling
 * registers a collider, and a changed setting marks it dirty, so the world rebuilds it before its
 * next step or raycast. World-space geometry is computed from the transform instead, without the
 * physics world. Disabling only unregisters, while destruction also drops the collider's pairs and
 * queued events.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace bf {

Transform* Collision::transform() const {
    return gameObject ? gameObject->transform() : nullptr;
}

// May run after OnDestroy has done the same: Unregister returns at once for a collider that is no
// longer in the list, and Forget then finds nothing.
Collider::~Collider() {
    if (physics_) {
        physics_->Unregister(this);
        physics_->Forget(this);
    }
}

void Collider::OnEnable() {
    physics_ = &gameObject()->world()->Get<Physics>();
    physics_->Register(this);
}

void Collider::OnDisable() {
    // The touching pairs are kept on purpose: the next step no longer finds them and reports their
    // exits.
    if (physics_) physics_->Unregister(this);
}

void Collider::OnDestroy() {
    if (physics_) {
        physics_->Unregister(this);
        physics_->Forget(this);
    }
}

void Collider::SetIsTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    MarkShapeChanged();
}

void Collider::SetFriction(float friction) {
    // Clamped before the comparison, so a negative value on a collider already at 0 causes no
    // rebuild.
    friction = std::max(friction, 0.0f);
    if (friction_ == friction) return;
    friction_ = friction;
    MarkShapeChanged();
}

void Collider::SetCenter(const Vec3& c) {
    if (center_ == c) return;
    center_ = c;
    MarkShapeChanged();
}

void Collider::MarkShapeChanged() {
    // physics_ stays set after a disable, so the index tells whether the collider is registered.
    // Outside the world no mark is needed, as Register marks it on entry.
    if (physics_ && registryIndex_ >= 0) physics_->MarkDirty(this);
}

Rigidbody* Collider::attachedRigidbody() const {
    return gameObject() ? GetComponentInParent<Rigidbody>() : nullptr;
}

Mat4 Collider::ShapeToWorld() const {
    // The translation is applied before the object's matrix, so the center is scaled and rotated
    // with the object.
    return glm::translate(transform()->localToWorldMatrix(), center_);
}

Vec3 Collider::AbsoluteScale() const {
    return glm::abs(transform()->lossyScale());
}

void Collider::AppendRound(const Vec3& center, const Quat& rotation, int axis, float halfSegment,
                           float radius, std::vector<Vec3>& vertices, std::vector<int>& indices) {
    constexpr int SLICES = 12;
    constexpr int HEMI_RINGS = 4;
    // Built along local y, then turned onto the axis by a proper rotation (winding kept).
    auto toAxis = [axis](const Vec3& p) {
        if (axis == 0) return Vec3(p.y, -p.x, p.z);
        if (axis == 2) return Vec3(p.x, -p.z, p.y);
        return p;
    };
    auto emit = [&](const Vec3& local) {
        vertices.push_back(center + rotation * toAxis(local));
        return static_cast<int>(vertices.size()) - 1;
    };
    std::vector<std::vector<int>> rings;
    auto addRing = [&](float latitude, float y) {
        std::vector<int> ring;
        for (int j = 0; j < SLICES; ++j) {
            float theta = 2.0f * Math::PI * static_cast<float>(j) / SLICES;
            float c = std::cos(latitude) * radius;
            ring.push_back(
                emit(Vec3(c * std::cos(theta), std::sin(latitude) * radius + y, c * std::sin(theta))));
        }
        rings.push_back(std::move(ring));
    };
    int top = emit(Vec3(0.0f, radius + halfSegment, 0.0f));
    // Latitudes 67.5, 45, 22.5 and 0 degrees, from below the top pole down to the equator.
    for (int k = 1; k <= HEMI_RINGS; ++k)
        addRing(0.5f * Math::PI * (1.0f - static_cast<float>(k) / HEMI_RINGS), halfSegment);
    // A capsule repeats the equator at the lower end, and the band between the two forms its
    // cylinder. A sphere starts at -22.5 degrees, since a second equator would coincide with the
    // first and give triangles without area.
    for (int k = halfSegment > 0.0f ? 0 : 1; k < HEMI_RINGS; ++k)
        addRing(-0.5f * Math::PI * static_cast<float>(k) / HEMI_RINGS, -halfSegment);
    int bottom = emit(Vec3(0.0f, -radius - halfSegment, 0.0f));
    auto tri = [&](int a, int b, int c) {
        indices.push_back(a);
        indices.push_back(b);
        indices.push_back(c);
    };
    for (int j = 0; j < SLICES; ++j) tri(top, rings.front()[(j + 1) % SLICES], rings.front()[j]);
    for (size_t i = 0; i + 1 < rings.size(); ++i)
        for (int j = 0; j < SLICES; ++j) {
            // Wraps slice 11 back to slice 0 to close the ring.
            int n = (j + 1) % SLICES;
            tri(rings[i][j], rings[i + 1][n], rings[i + 1][j]);
            tri(rings[i][j], rings[i][n], rings[i + 1][n]);
        }
    for (int j = 0; j < SLICES; ++j) tri(rings.back()[j], rings.back()[(j + 1) % SLICES], bottom);
}

// Exact for a box, whose corners are the vertices. Facets of a round shape can fall short of its
// surface, which is why CapsuleCollider overrides this.
Bounds Collider::bounds() const {
    std::vector<Vec3> v;
    std::vector<int> idx;
    AppendWorldTriangles(v, idx);
    return Bounds::FromPoints(v.data(), v.size());
}

}  // namespace bf
