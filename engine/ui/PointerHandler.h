#pragma once
#include "engine/core/Math.h"

namespace bf {

class GameObject;

struct PointerEventData {
    Vec2 position{0.0f};            // screen pixels, origin top-left
    Vec2 pressPosition{0.0f};       // where the press began
    GameObject* pressed = nullptr;  // the object that took the press
};

// Components that react to presses on the UI element of their object (or of a child without a
// handler of its own) implement this beside Component. A press goes to the nearest object,
// from the element hit upwards, that has an active handler; every active handler on that
// object hears it. The release goes to the same object, and a click follows when the release
// is over it too.
class PointerHandler {
  public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(const PointerEventData& /*e*/) {}
    virtual void OnPointerUp(const PointerEventData& /*e*/) {}
    virtual void OnPointerClick(const PointerEventData& /*e*/) {}
};

}  // namespace bf
