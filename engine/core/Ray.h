#pragma once
#include "engine/core/Math.h"

namespace bf {

// A half-line in the game's frame; the direction is unit length.
struct Ray {
    Vec3 origin{0.0f};
    Vec3 direction{0, 0, 1};

    Ray() = default;
    Ray(const Vec3& o, const Vec3& d) : origin(o), direction(glm::normalize(d)) {}
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace bf
