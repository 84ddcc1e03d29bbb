/*
 * Builds tweens that read and write one property of a UI element through a pair of lambdas. Each
 * function checks its element, makes the tween, then passes it through Bind so that it carries
 * both a target and a link.
 */
#include "engine/ui/UITweens.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace bf {

namespace {
Tween Bind(Tween tween, Component* element) {
    return tween.SetTarget(element).SetLink(element->gameObject());
}

// Has to run before Bind, which dereferences the element. On false the caller returns an empty
// Tween.
bool Present(const Component* element, const char* what) {
    if (element && element->gameObject()) return true;
    Log::Error("tweens: a {} tween was asked for without its element", what);
    return false;
}
}  // namespace

Tween DOFade(Graphic* graphic, float endAlpha, float duration) {
    if (!Present(graphic, "fade")) return {};
    // Both lambdas hold the raw pointer, so the link set in Bind is what stops them running after
    // the element's object is destroyed.
    return Bind(Tweens::To([graphic] { return graphic->alpha(); }, [graphic](float a) { graphic->SetAlpha(a); },
                           endAlpha, duration),
                graphic);
}

Tween DOFillAmount(Image* image, float endValue, float duration) {
    if (!Present(image, "fill")) return {};
    return Bind(Tweens::To([image] { return image->fillAmount; }, [image](float f) { image->fillAmount = f; },
                           endValue, duration),
                image);
}

Tween DOAnchorPos(RectTransform* rect, Vec2 endValue, float duration) {
    if (!Present(rect, "anchored position")) return {};
    return Bind(Tweens::To([rect] { return rect->anchoredPosition(); },
                           [rect](Vec2 p) { rect->SetAnchoredPosition(p); }, endValue, duration),
                rect);
}

}  // namespace bf
