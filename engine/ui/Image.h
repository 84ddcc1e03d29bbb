#pragma once
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace bf {

// A picture (or a plain coloured rectangle without a sprite) in its rectangle. A Filled image
// shows only `fillAmount` of itself, growing from `fillOrigin`:
//   Horizontal: 0 left, 1 right.           Vertical: 0 bottom, 1 top.
//   Radial90 (about a corner): 0 lower-left, 1 upper-left, 2 upper-right, 3 lower-right.
//   Radial180 (about an edge's middle): 0 bottom, 1 left, 2 top, 3 right.
//   Radial360 (about the centre, starting towards): 0 bottom, 1 right, 2 top, 3 left.
// Radial fills sweep clockwise unless `fillClockwise` is false.
class Image : public Graphic {
  public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

    SpriteRef sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1.0f;  // clamped to [0, 1] when drawn
    bool fillClockwise = true;
    // Draws the sprite at its own aspect ratio, centred in the rectangle.
    bool preserveAspect = false;

    // Sizes the rectangle to the sprite's pixels.
    void SetNativeSize();
    // The rectangle the picture covers (the whole rectangle, or its aspect-fit part).
    Rect drawRect() const;

    void Populate(UIMesh& mesh) const override;
};

}  // namespace bf
