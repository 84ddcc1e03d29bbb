#pragma once
#include "engine/core/Component.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tween.h"
#include "engine/ui/PointerHandler.h"

namespace bf {
class Image;
class RectTransform;
}  // namespace bf

namespace bf::game {

class HelperUI;

// A slide switch: a line and a knob that slides between two marks.
class CustomToggle : public Component, public PointerHandler {
  public:
    static constexpr float SLIDE_SECONDS = 0.4f;

    SpriteRef lineOnSprite, lineOffSprite, toggleOnSprite, toggleOffSprite;
    Image* lineIMG = nullptr;
    Image* toggleIMG = nullptr;
    RectTransform* onPos = nullptr;
    RectTransform* offPos = nullptr;
    bool isOn = false;
    Tween toggleTween;
    HelperUI* owner = nullptr;

    void Initialize(HelperUI* entry);
    void SetState(bool state);
    void OnPointerClick(const PointerEventData& e) override;
};

}  // namespace bf::game
