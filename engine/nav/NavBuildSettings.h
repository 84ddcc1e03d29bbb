#pragma once

namespace bf {

// The agent and voxel settings of one bake.
struct NavBuildSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentClimb = 0.4f;
    float agentSlope = 45.0f;
    float cellSize = 0.1667f;
    float cellHeight = 0.0833f;
    float minRegionArea = 2.0f;  // square world units
};

}  // namespace bf
