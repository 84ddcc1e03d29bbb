/*
 * Shakes a UI element sideways once per enable and recentres it on both enable and disable, so its
 * resting anchored position has to be (0, 0).
 */
#include "game/ui/LeftRightAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"

namespace bf::game {

void LeftRightAnimation::Find() {
    if (!rectTransform) rectTransform = RectTransform::Of(gameObject());
}

void LeftRightAnimation::OnEnable() {
    Find();
    currentTween.Kill();
    rectTransform->SetAnchoredPosition(Vec2(0.0f));
    Transform* t = transform();
    currentTween = Tweens::NewSequence();
    // The relative moves add up to zero (-1, +2, -1 times SHAKE), and the double distance gets
    // double the time, which keeps the pace even.
    currentTween.Append(DOMoveX(t, -SHAKE, STEP_SECONDS).SetRelative());
    currentTween.Append(DOMoveX(t, 2 * SHAKE, 2 * STEP_SECONDS).SetRelative());
    currentTween.Append(DOMoveX(t, -SHAKE, STEP_SECONDS).SetRelative());
}

void LeftRightAnimation::OnDisable() {
    Find();
    // A shake cut short leaves the element off centre, hence the reset after the kill.
    currentTween.Kill();
    rectTransform->SetAnchoredPosition(Vec2(0.0f));
}

}  // namespace bf::game
