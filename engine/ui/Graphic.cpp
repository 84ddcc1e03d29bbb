/*
 * Looks up the element's RectTransform on first use or after destruction, and hit-tests against
 * its whole rectangle.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace bf {

RectTransform* Graphic::rectTransform() const {
    if (!rect_ || rect_->destroyed()) rect_ = RectTransform::Of(gameObject());
    return rect_;
}

bool Graphic::HitTest(Vec2 p) const {
    return rectTransform()->rect().Contains(p);
}

}  // namespace bf
