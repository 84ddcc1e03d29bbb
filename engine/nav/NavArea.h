#pragma once

namespace bf {

// Navigation area types. Polygons and links carry one; path costs are per area
// (Navigation::SetAreaCost). Geometry of the not-walkable area blocks but is never walked.
struct NavArea {
    static constexpr int WALKABLE = 0;
    static constexpr int NOT_WALKABLE = 1;
    static constexpr int JUMP = 2;
    static constexpr int COUNT = 32;
};

}  // namespace bf
