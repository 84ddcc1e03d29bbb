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
    closeTween.Kill();  // shown again before it was gone: what waited for it is dropped
    pendingClose = nullptr;
    transform()->SetLocalScale(Vec3(0.0f));
    openTween = DOScale(transform(), 1.0f, SECONDS).SetEase(Ease::OutBack);
}

void PopUpAnimation::Show() {
    if (!gameObject()->activeSelf()) {
        gameObject()->SetActive(true);
        return;
    }
    if (closeTween.IsActive()) OnEnable();
}

void PopUpAnimation::Disable(std::function<void()> callBack) {
    Find();
    // A close that replaces one still running takes over its callback: whatever the first
    // caller chained on the pop-up being gone (a flag to clear, a bubble to show) still runs,
    // first, when the pop-up is gone.
    std::function<void()> pending;
    if (closeTween.IsActive()) pending = std::move(pendingClose);
    closeTween.Kill();
    openTween.Kill();
    if (pending && callBack) {
        pendingClose = [first = std::move(pending), then = std::move(callBack)] {
            first();
            then();
        };
    } else {
        pendingClose = pending ? std::move(pending) : std::move(callBack);
    }
    closeTween = DOScale(transform(), 0.0f, SECONDS).SetEase(Ease::InBack).OnComplete([this] {
        transform()->SetLocalScale(Vec3(0.0f));
        std::function<void()> done = std::move(pendingClose);
        pendingClose = nullptr;
        if (done) done();
        gameObject()->SetActive(false);
    });
}

}  // namespace bf::game
