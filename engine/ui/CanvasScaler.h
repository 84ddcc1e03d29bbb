#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace bf {

// How a screen-space canvas maps its units to pixels. With ScaleWithScreenSize the canvas is
// laid out for `referenceResolution` and scaled to the screen, following the width (match 0),
// the height (match 1) or a blend between them (in log space, so 0.5 splits the difference
// evenly whichever way the screen differs). ConstantPixelSize uses `scaleFactor` as given.
class CanvasScaler final : public Component {
  public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1080.0f, 1920.0f};
    float matchWidthOrHeight = 0.0f;
    float scaleFactor = 1.0f;

    // Pixels per canvas unit on a screen of this size.
    float ScaleFor(Vec2 screenSize) const;

  private:
    // The last scale worked out, with what it was worked out from (the layout asks every frame).
    mutable Vec2 lastScreen_{-1.0f};
    mutable Vec2 lastReference_{0.0f};
    mutable float lastMatch_ = 0.0f;
    mutable float lastScale_ = 1.0f;
};

}  // namespace bf
