#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace bf {

class RectTransform;

// The on-screen stick that appears wherever the player presses outside the UI. Dragging away
// from the press point gives the two axes, each in [-1, 1] (the direction, clamped to the unit
// circle); releasing gives 0. It lives on a RectTransform that sets where presses are taken
// (usually the whole screen) under a screen-space canvas.
//
// The axes read, in this order: 0 while paused; the stick of an input script when one is held
// (headless runs); the finger or mouse on the stick; the arrow keys and WASD.
class FloatingJoystick : public Component {
  public:
    // The ring shown at the press point, and the knob inside it (a child of the ring, anchored
    // at its centre). Both optional: without them the stick still reads, with `radius`.
    RectTransform* background = nullptr;
    RectTransform* handle = nullptr;
    // How far the knob travels, in radii of the ring.
    float handleRange = 1.0f;
    // Drag distance in canvas units that gives a full axis when there is no ring.
    float radius = 100.0f;
    // Inputs shorter than this read 0.
    float deadZone = 0.0f;

    float Horizontal() const { return Direction().x; }
    float Vertical() const { return Direction().y; }
    Vec2 Direction() const;

    // Paused: hidden, any press released, both axes 0. Unpaused: a new press shows it again.
    void SetPaused(bool paused);
    bool paused() const { return paused_; }
    // A finger (or the mouse) holds the stick.
    bool isHeld() const { return held_; }

    // From the UI system's pointer routing; screen pixels, top-left origin.
    bool Accepts(Vec2 screenPoint) const;
    void PointerDown(Vec2 screenPoint);
    void PointerDrag(Vec2 screenPoint);
    void PointerUp();

    void OnEnable() override;
    void OnDisable() override;

  private:
    float Reach() const;
    void ShowStick(bool shown);

    bool paused_ = false;
    bool held_ = false;
    Vec2 touch_{0.0f};
    Vec3 originWorld_{0.0f};
};

}  // namespace bf
