#pragma once
#include "engine/core/Component.h"
#include <limits>

#include "engine/core/Math.h"

namespace bf {

class CameraZone;

// Keeps its object (a camera) at an offset from a target and eases after it, so the view
// follows the player without shaking at every step. Content puts it on the camera's object and
// sets the target and the framing. With `lookAtTarget` the camera turns to face the target;
// otherwise it keeps the fixed `viewAngles`, which holds the horizon still while the target moves.
class CameraFollow : public Component {
  public:
    // Cleared by the engine when the target's object is destroyed.
    Transform* target = nullptr;
    // Where the camera stands relative to the target, in world axes.
    Vec3 offset{0.0f, 10.0f, -10.0f};
    // The camera's Euler angles in degrees, when it does not look at the target.
    Vec3 viewAngles{45.0f, 0.0f, 0.0f};
    bool lookAtTarget = false;
    // How quickly the camera closes the gap to where it belongs: the share 1 - exp(-k dt) of it
    // each frame, the same per second at any frame rate. 0 or less snaps.
    float followSharpness = 8.0f;

    // Jumps to where the camera belongs now (at the start, and after a teleport of the target).
    void Snap();
    // Where the camera belongs for the target's current position (its own position without one):
    // at the offset, its x and z kept over a camera zone holding the target.
    Vec3 WantedPosition() const;
    // Its fixed view angles; over a camera zone, turned to keep their aim point.
    Quat WantedRotation() const;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

  private:
    // Turns the camera the share `share` of the way to where it belongs.
    void Aim(float share);
    void Aim(float share, const CameraZone* zone, const Vec3& wanted);
    const CameraZone* Zone() const;
    Vec3 WantedPosition(const CameraZone* zone) const;
    Quat WantedRotation(const CameraZone* zone, const Vec3& from) const;
    Quat FixedRotation() const;

    mutable Vec3 fixedAngles_{std::numeric_limits<float>::quiet_NaN()};
    mutable Quat fixed_{1, 0, 0, 0};
};

}  // namespace bf
