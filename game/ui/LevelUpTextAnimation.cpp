/*
 * Restarts a relative upward move whenever the text is enabled, then hides the object before
 * running the stored callback.
 */
#include "game/ui/LevelUpTextAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TransformTweens.h"

namespace bf::game {

void LevelUpTextAnimation::Initialize(std::function<void()> callBack) { levelUpUICallBack = std::move(callBack); }

void LevelUpTextAnimation::OnEnable() {
    animTween.Kill();
    // Without this reset the relative move would add up: y 10 to 12, then 12 to 14.
    transform()->SetLocalPosition(oriPos);
    animTween = DOMoveY(transform(), RISE, SECONDS).SetRelative().OnComplete([this] {
        gameObject()->SetActive(false);
        if (levelUpUICallBack) levelUpUICallBack();
    });
}

}  // namespace bf::game
