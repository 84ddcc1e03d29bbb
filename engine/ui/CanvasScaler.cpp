/*
 * Works out how many pixels one canvas unit covers, answering 1 when a size or a fixed factor is
 * not positive, which also keeps the logarithms defined.
 */
#include "engine/ui/CanvasScaler.h"

#include <cmath>

namespace bf {

float CanvasScaler::ScaleFor(Vec2 screen) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0.0f ? scaleFactor : 1.0f;
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screen.x <= 0.0f ||
        screen.y <= 0.0f)
        return 1.0f;
    if (screen == lastScreen_ && referenceResolution == lastReference_ && matchWidthOrHeight == lastMatch_)
        return lastScale_;
    float match = Math::Clamp01(matchWidthOrHeight);
    float logWidth = std::log2(screen.x / referenceResolution.x);
    float logHeight = std::log2(screen.y / referenceResolution.y);
    lastScreen_ = screen;
    lastReference_ = referenceResolution;
    lastMatch_ = matchWidthOrHeight;
    // A 2160 x 1920 screen against 1080 x 1920 gives logs 1 and 0; match 0.5 then yields 2^0.5,
    // about 1.41.
    lastScale_ = std::exp2(Math::Lerp(logWidth, logHeight, match));
    return lastScale_;
}

}  // namespace bf
