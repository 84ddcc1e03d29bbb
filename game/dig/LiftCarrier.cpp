#include "game/dig/LiftCarrier.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TransformTweens.h"

namespace bf::game {

void LiftCarrier::SetActive(bool state) {
    isTaken = state;
    // A platform taken again while it shrinks must not be hidden by the old shrink.
    scaleTween_.Kill();
    if (state) {
        gameObject()->SetActive(true);
        transform()->SetLocalScale(Vec3(0.0f));
        scaleTween_ = DOScale(transform(), 1.0f, SCALE_SECONDS);
    } else {
        scaleTween_ = DOScale(transform(), 0.0f, SCALE_SECONDS).OnComplete([this] { gameObject()->SetActive(false); });
    }
}

}  // namespace bf::game
