#pragma once
#include "engine/core/Component.h"
#include "engine/tween/Tween.h"
#include "engine/ui/PointerHandler.h"

namespace bf {
class Button;
class RectTransform;
}  // namespace bf

namespace bf::game {

// Presses shrink the button a little and releases spring it back; only while it can be pressed.
class ButtonAnimation : public Component, public PointerHandler {
  public:
    static constexpr float PRESSED_SCALE = 0.9f;
    static constexpr float SECONDS = 0.2f;

    RectTransform* myRectTransform = nullptr;
    Button* myButton = nullptr;

    void SetMyRectTransform();
    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnDisable() override;

  private:
    void ScaleTo(float scale, bool overshoot);
    Tween myTween;
};

}  // namespace bf::game
