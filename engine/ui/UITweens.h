#pragma once
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace bf {

class Graphic;
class Image;
class RectTransform;

// Tweens of UI elements. Their target is the element (Tweens::Kill(element) stops them) and
// they are killed when its object is destroyed.

// The graphic's alpha, keeping its red, green and blue.
Tween DOFade(Graphic* graphic, float endAlpha, float duration);
// The image's fill amount.
Tween DOFillAmount(Image* image, float endValue, float duration);
// The element's anchored position.
Tween DOAnchorPos(RectTransform* rect, Vec2 endValue, float duration);

}  // namespace bf
