#pragma once
#include "engine/core/Component.h"
#include "engine/render/Color.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UIEvent.h"

namespace bf {

class Graphic;

// A pressable UI element. A press and release over it runs `onClick` while it is interactable;
// other pointer handlers on its object (press animations) hear the press and release whether
// or not it is. Its graphic shows the state through a colour tint.
class Button : public Component, public PointerHandler {
  public:
    bool interactable = true;
    UIEvent onClick;
    // The graphic that shows the state; the object's own graphic when not set.
    Graphic* targetGraphic = nullptr;
    Color normalColor = Colors::WHITE;
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    bool IsInteractable() const;
    bool isPressed() const { return pressed_; }
    // A click from code (a scripted tap): runs onClick when interactable.
    void Click();

    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnPointerClick(const PointerEventData& e) override;
    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;

  private:
    void RefreshTint();
    Graphic* graphic() const;
    bool pressed_ = false;
};

}  // namespace bf
