#pragma once
#include "engine/core/Math.h"

namespace bf {

// The answer of a position query on the navigation mesh.
struct NavMeshHit {
    bool hit = false;
    Vec3 position{0.0f};
    float distance = 0.0f;
    int area = 0;
};

}  // namespace bf
