#pragma once
#include "engine/core/World.h"

namespace bf::content {

// A hired helper as a level designer sets it up, on the site's scale (a dirt block is 2 across,
// the character 1.8 tall): the same build as the character in its own colours and a hard hat,
// a body tagged "AI", a pick-up volume on the "AI" layer, a navigation agent, the link mover and
// the mining swing's callback.
struct HelperTuning {
    float mass = 80.0f;
    float capsuleRadius = 0.4f;
    float capsuleHeight = 1.8f;
    float collectorRadius = 1.1f;
    // Steering: quick to turn and to reach its speed, so that a walk from block to block in the
    // pit does not drift wide; avoidance keeps a little more than the body's radius.
    float agentRadius = 0.45f;
    float acceleration = 24.0f;
    float angularSpeed = 720.0f;
};

// The layer of a helper's pick-up volume, and of its body.
inline constexpr const char* HELPER_LAYER = "AI";
inline constexpr const char* HELPER_BODY_LAYER = "HelperBody";

TemplateRef HelperTemplate(const HelperTuning& tuning = {});

}  // namespace bf::content
