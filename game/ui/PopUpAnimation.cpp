#include "game/ui/PopUpAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/RectTransform.h"

namespace bf::game {

void PopUpAnimation::Find() {
    if (!rectTransform) rectTransform = RectTransform::Of(gameObject());
}

void PopUpAnimation::OnEnable() {
    Find();
    openTween.Kill();
    closeTween.Kill();
    transform()->SetLocalScale(Vec3(0.0f));
    openTween = DOScale(transform(), 1.0f, SECONDS).SetEase(Ease::OutBack);
}

void PopUpAnimation::Disable(std::function<void()> callBack) {
    Find();
    closeTween.Kill();
    openTween.Kill();
    closeTween = DOScale(transform(), 0.0f, SECONDS)
                     .SetEase(Ease::InBack)
                     .OnComplete([this, callBack = std::move(callBack)] {
                         transform()->SetLocalScale(Vec3(0.0f));
                         if (callBack) callBack();
                         gameObject()->SetActive(false);
                     });
}

}  // namespace bf::game
