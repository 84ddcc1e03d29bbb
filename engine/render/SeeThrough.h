#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace bf {

// The window a see-through camera cuts: a round tube along the line of sight from the eye to a
// point short of the target. Opaque surfaces inside it are not drawn; the outer `softEdge` of
// its radius thins them out in a fine dither, so the cut reads as a fade.
struct CutWindow {
    bool on = false;
    Vec3 from{0.0f};  // the eye
    Vec3 to{0.0f};    // where the window ends, short of the target
    float radius = 0.0f;
    float softEdge = 0.0f;

    // Whether a surface point is cut away for sure (inside the window, short of its dithered
    // rim). A test of what can be seen uses this; the renderer also thins the rim.
    bool Removes(const Vec3& p) const;
};

// Put on the camera's object: whatever stands between the camera and the target (walls, the
// rim of a hole, buildings, blocks) is cut away round the line of sight, so the target is
// always seen. Renderers under the target's own object are never cut, except what it carries
// under `carried` (a pile on its back is cut like the rest).
class SeeThrough : public Component {
  public:
    Transform* target = nullptr;
    Transform* carried = nullptr;
    // The point of the target the window looks at, in world axes from the target's position.
    Vec3 targetOffset{0.0f, 1.0f, 0.0f};
    float radius = 1.8f;
    float softEdge = 0.6f;
    // The window ends this far before the target point, so what the target stands on stays.
    float stopShort = 0.5f;

    // The window for the camera on this object, or one that is off without a target.
    CutWindow Window() const;
    // Whether the window may cut what `t` draws.
    bool Cuts(const Transform* t) const;

    // Enrolled with the renderer for its whole life, so a destroyed target is never looked at.
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace bf
