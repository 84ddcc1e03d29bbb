/*
 * Scales a button on press and release through a single tween. Both pointer events go through
 * ScaleTo, which finds the components on first use. OnDisable drops the tween and restores full
 * size, so a button hidden in mid-press comes back at scale 1.
 */
#include "game/ui/ButtonAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace bf::game {

void ButtonAnimation::SetMyRectTransform() {
    if (!myRectTransform) myRectTransform = RectTransform::Of(gameObject());
    if (!myButton) myButton = GetComponent<Button>();
}

void ButtonAnimation::ScaleTo(float scale, bool overshoot) {
    SetMyRectTransform();
    // Comes before the interactable test, so a running tween still lands on its end scale when no
    // new one follows.
    myTween.Complete();
    if (!myButton || !myButton->interactable) return;
    myTween = DOScale(myRectTransform->gameObject()->transform(), scale, SECONDS);
    if (overshoot) myTween.SetEase(Ease::OutBack);
}

void ButtonAnimation::OnPointerDown(const PointerEventData&) { ScaleTo(PRESSED_SCALE, false); }

void ButtonAnimation::OnPointerUp(const PointerEventData&) { ScaleTo(1.0f, true); }

void ButtonAnimation::OnDisable() {
    SetMyRectTransform();
    if (!myButton) return;
    myTween.Kill();
    transform()->SetLocalScale(Vec3(1.0f));
}

}  // namespace bf::game
