/*
 * Flips a two-state switch on a click, swapping its sprites and sliding the knob, and then tells
 * the owning entry; a state set through SetState alone notifies nobody.
 */
#include "game/helpers/CustomToggle.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITweens.h"
#include "game/helpers/HelperUI.h"

namespace bf::game {

void CustomToggle::Initialize(HelperUI* entry) {
    owner = entry;
}

void CustomToggle::SetState(bool state) {
    isOn = state;
    // The previous slide is stopped first, or two tweens could pull the knob towards different
    // marks.
    toggleTween.Kill();
    if (lineIMG) lineIMG->sprite = isOn ? lineOnSprite : lineOffSprite;
    if (toggleIMG) toggleIMG->sprite = isOn ? toggleOnSprite : toggleOffSprite;
    RectTransform* mark = isOn ? onPos : offPos;
    RectTransform* knob = toggleIMG ? toggleIMG->gameObject()->GetComponent<RectTransform>() : nullptr;
    if (knob && mark) toggleTween = DOAnchorPos(knob, mark->anchoredPosition(), SLIDE_SECONDS);
}

void CustomToggle::OnPointerClick(const PointerEventData&) {
    SetState(!isOn);
    if (owner) owner->ScienceLabButtonChange(isOn);
}

}  // namespace bf::game
