#pragma once
#include "engine/core/Component.h"
#include "engine/render/Color.h"
#include "engine/ui/UIMesh.h"

namespace bf {

class RectTransform;

// A visible UI element: an image or a label. Drawn by the canvas it belongs to, in its
// RectTransform's rectangle (one is added to the object when it has none).
class Graphic : public Component {
  public:
    Color color = Colors::WHITE;
    // Pointer presses on it stop here (and reach the buttons above it) instead of going
    // through to what lies behind, the joystick included.
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    float alpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }

    // A colour that multiplies `color` when drawn: buttons show their pressed and disabled
    // states with it, without touching the colour game code sets.
    Color tint = Colors::WHITE;
    Color drawColor() const { return color * tint; }

    // Fills `mesh` with what the element draws, in its local frame.
    virtual void Populate(UIMesh& mesh) const = 0;
    // Whether a point of the local frame hits the element (its rectangle by default).
    virtual bool HitTest(Vec2 localPoint) const;

  private:
    mutable RectTransform* rect_ = nullptr;
};

}  // namespace bf
