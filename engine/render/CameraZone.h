#pragma once
#include "engine/core/Bounds.h"
#include "engine/core/Component.h"

namespace bf {

// A box, in world axes round its object's position, that keeps a following camera over it:
// while a `CameraFollow`'s target is inside the box, the camera's x and z stay within the box's,
// `inset` inside its sides (its height is left alone), and it turns to keep its aim, which stays
// as far inside. A shaft's zone keeps the camera over the shaft, looking down it, instead of
// behind one of its walls or at the wall beyond the target.
class CameraZone : public Component {
  public:
    Vec3 center{0.0f};
    Vec3 size{1.0f};
    float inset = 0.0f;

    Bounds WorldBounds() const;
    // Where the camera and its aim are kept: the box with its sides moved `inset` in.
    Bounds HeldBounds() const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace bf
