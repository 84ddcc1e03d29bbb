#pragma once
#include "engine/core/Math.h"

namespace bf {

class NavMeshLink;

// The link an agent stands on: its ends in the direction of travel, its area type and the
// link component it came from (null once that component is gone).
struct OffMeshLinkData {
    bool valid = false;
    Vec3 startPos{0.0f};
    Vec3 endPos{0.0f};
    int area = 0;
    NavMeshLink* owner = nullptr;
};

}  // namespace bf
