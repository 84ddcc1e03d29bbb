#pragma once
#include <cstring>
#include <limits>

#include "engine/core/Transform.h"

namespace bf {

// A joint that a procedural pose turns and moves. It remembers the angles it last turned its
// transform to: a pose that gives the joint the same angles again (a head held at one pitch
// through a stride, the legs of a swing that only moves the arms) costs no conversion and
// leaves the transform, and its change stamp, as they are. A turn made by anything else in
// between is noticed (the rotation no longer is the one set), and the pose turns it again.
class PoseJoint {
  public:
    PoseJoint() = default;
    explicit PoseJoint(Transform* t) : t_(t) {}

    Transform* transform() const { return t_; }

    void SetLocalEulerAngles(const Vec3& degrees) {
        if (Same(degrees, angles_) && Same(t_->localRotation(), turned_)) return;
        t_->SetLocalEulerAngles(degrees);
        angles_ = degrees;
        turned_ = t_->localRotation();
    }
    void SetLocalPosition(const Vec3& p) {
        if (!Same(t_->localPosition(), p)) t_->SetLocalPosition(p);
    }

  private:
    // Bit for bit, so a pose set again gives exactly what setting it would.
    template <class T>
    static bool Same(const T& a, const T& b) {
        return std::memcmp(&a, &b, sizeof(T)) == 0;
    }

    Transform* t_ = nullptr;
    Vec3 angles_{std::numeric_limits<float>::quiet_NaN()};
    Quat turned_{0, 0, 0, 0};
};

}  // namespace bf
