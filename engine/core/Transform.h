#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace bf {

class GameObject;

// Position, rotation and scale of an object in a hierarchy. Local values are stored; world
// values are derived through the parents.
class Transform {
public:
    explicit Transform(GameObject* owner) : gameObject_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject* gameObject() const { return gameObject_; }

    const Vec3& localPosition() const { return localPosition_; }
    const Quat& localRotation() const { return localRotation_; }
    const Vec3& localScale() const { return localScale_; }
    void SetLocalPosition(const Vec3& p) {
        localPosition_ = p;
        Touch();
    }
    void SetLocalRotation(const Quat& q) {
        localRotation_ = glm::normalize(q);
        Touch();
    }
    void SetLocalScale(const Vec3& s) {
        localScale_ = s;
        Touch();
    }
    Vec3 localEulerAngles() const { return Math::ToEuler(localRotation_); }
    void SetLocalEulerAngles(const Vec3& e) {
        localRotation_ = Math::Euler(e);
        Touch();
    }

    Vec3 position() const;
    Quat rotation() const;
    Vec3 eulerAngles() const { return Math::ToEuler(rotation()); }
    // Scale in world space, ignoring skew.
    Vec3 lossyScale() const;
    void SetPosition(const Vec3& p);
    void SetRotation(const Quat& q);
    void SetEulerAngles(const Vec3& e) { SetRotation(Math::Euler(e)); }
    void SetPositionAndRotation(const Vec3& p, const Quat& q);

    Vec3 forward() const { return rotation() * Math::FORWARD; }
    Vec3 right() const { return rotation() * Math::RIGHT; }
    Vec3 up() const { return rotation() * Math::UP; }

    Mat4 localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const;
    Vec3 TransformPoint(const Vec3& p) const;
    Vec3 InverseTransformPoint(const Vec3& p) const;
    Vec3 TransformDirection(const Vec3& d) const { return rotation() * d; }
    Vec3 InverseTransformDirection(const Vec3& d) const { return glm::inverse(rotation()) * d; }

    void Translate(const Vec3& worldDelta) { SetPosition(position() + worldDelta); }
    // Rotates about the local axes by Euler angles in degrees.
    void Rotate(const Vec3& eulerDegrees) { SetLocalRotation(localRotation_ * Math::Euler(eulerDegrees)); }
    void LookAt(const Vec3& worldTarget, const Vec3& worldUp = Math::UP);

    // Change stamps: every change of the local pose, the scale or the parent takes a new stamp
    // from one ever-growing counter, so the largest stamp along the parent chain changes
    // whenever the world pose may have changed. Physics uses it to notice moved objects
    // without comparing poses.
    uint64_t changeStamp() const { return stamp_; }
    uint64_t worldChangeStamp() const;
    // The latest change stamp any direct child took for its own pose, scale or parent (its
    // children's own changes aside): a parent whose stamps, this one and its structure stamp
    // hold has no child that moved.
    uint64_t childChangeStamp() const { return childStamp_; }
    // Takes a new stamp whenever the shape of the subtree changes: an object in it (this one
    // included) is added, removed, reordered, activated or deactivated, or gains or loses a
    // component. Poses do not count. The UI keeps its walk of a canvas's elements while it holds.
    uint64_t structureStamp() const { return structureStamp_; }
    // Stamps this transform and every parent above it with a new structure stamp.
    void TouchStructure();
    // The latest structure stamp taken anywhere: while it holds, no tree changed its shape.
    static uint64_t lastStructureStamp() { return lastStructureStamp_; }

    Transform* parent() const { return parent_; }
    Transform* root();
    // Re-parents; with worldPositionStays the world pose is kept, otherwise the local one.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int i) const { return children_[static_cast<size_t>(i)]; }
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    // Direct child by name, or a path "a/b/c".
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* other) const;

private:
    friend class GameObject;
    friend class World;
    void DetachFromParent();
    void Touch() {
        stamp_ = ++stampCounter_;
        if (parent_) parent_->childStamp_ = stamp_;
    }

    static inline uint64_t stampCounter_ = 0;
    static inline uint64_t lastStructureStamp_ = 0;
    GameObject* gameObject_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{0.0f};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1.0f};
    uint64_t stamp_ = ++stampCounter_;
    uint64_t structureStamp_ = stamp_;
    uint64_t childStamp_ = 0;
};

}  // namespace bf
