/*
 * Turns linear progress into eased progress with one closed formula per curve. Evaluate first
 * settles everything outside the open range 0 to 1, then picks the formula; the helpers above it
 * serve the power and bounce families. Out curves are their In curves turned about the middle, 1 -
 * In(1 - t), and InOut curves join two half-size pieces that meet at 0.5. Nothing is stored
 * between calls, so the result depends on the arguments alone.
 */
#include "engine/tween/Ease.h"

#include <cmath>

#include "engine/core/Math.h"

namespace bf {

namespace {

// Four parabolas of the same steepness. N is D squared, so the first one reaches exactly 1 at t =
// 1/D; the later ones also begin and end at 1 and dip to 0.75, 0.9375 and 0.984375. Changing N or
// D alone would make the curve jump where the pieces meet.
float OutBounce(float t) {
    constexpr float N = 7.5625f;
    constexpr float D = 2.75f;
    if (t < 1.0f / D) return N * t * t;
    if (t < 2.0f / D) {
        // Moves t so that this arc's lowest point lies at 0: at t = 1.5/D, about 0.545, the result
        // is 0.75.
        t -= 1.5f / D;
        return N * t * t + 0.75f;
    }
    if (t < 2.5f / D) {
        t -= 2.25f / D;
        return N * t * t + 0.9375f;
    }
    t -= 2.625f / D;
    return N * t * t + 0.984375f;
}

float InPower(float t, int n) {
    return std::pow(t, static_cast<float>(n));
}
// InPower turned about the middle: with n = 3, t = 0.5 gives 1 - 0.125 = 0.875.
float OutPower(float t, int n) {
    return 1.0f - std::pow(1.0f - t, static_cast<float>(n));
}
// The factor 2^(p-1) makes the first half end at 0.5, where the second begins. With n = 2, t =
// 0.25 gives 2 * 0.0625 = 0.125 and t = 0.75 gives 1 - 0.25 * 0.5 = 0.875.
float InOutPower(float t, int n) {
    float p = static_cast<float>(n);
    return t < 0.5f ? std::pow(2.0f, p - 1.0f) * std::pow(t, p) : 1.0f - std::pow(-2.0f * t + 2.0f, p) * 0.5f;
}

}  // namespace

// A NaN `t` fails the first test and gives 0. Past both tests t lies strictly between 0 and 1,
// which keeps the square roots of the Circ curves from going negative.
float Easing::Evaluate(Ease ease, float t, float overshoot) {
    // The ends are exact for every curve, so a finished tween lands exactly on its end value.
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    constexpr float PI = Math::PI;
    // A value outside the enum matches no case and ends at the linear return below.
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * PI * 0.5f);
        case Ease::OutSine:
            return std::sin(t * PI * 0.5f);
        case Ease::InOutSine:
            return -(std::cos(PI * t) - 1.0f) * 0.5f;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1.0f - (1.0f - t) * (1.0f - t);
        case Ease::InOutQuad:
            return InOutPower(t, 2);
        case Ease::InCubic:
            return InPower(t, 3);
        case Ease::OutCubic:
            return OutPower(t, 3);
        case Ease::InOutCubic:
            return InOutPower(t, 3);
        case Ease::InQuart:
            return InPower(t, 4);
        case Ease::OutQuart:
            return OutPower(t, 4);
        case Ease::InOutQuart:
            return InOutPower(t, 4);
        case Ease::InQuint:
            return InPower(t, 5);
        case Ease::OutQuint:
            return OutPower(t, 5);
        case Ease::InOutQuint:
            return InOutPower(t, 5);
        case Ease::InExpo:
            // Near t = 0 this gives 2^-10, about 0.001, and OutExpo likewise stops about 0.001
            // short of 1; the end checks above supply the exact 0 and 1.
            return std::pow(2.0f, 10.0f * t - 10.0f);
        case Ease::OutExpo:
            return 1.0f - std::pow(2.0f, -10.0f * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) * 0.5f
                            : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) * 0.5f;
        case Ease::InCirc:
            return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc:
            return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
        case Ease::InOutCirc:
            return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) * 0.5f
                            : (std::sqrt(1.0f - (-2.0f * t + 2.0f) * (-2.0f * t + 2.0f)) + 1.0f) * 0.5f;
        case Ease::InElastic: {
            // One full wave takes 3 units of 10t, or 0.3 of the tween. The offset 10.75 puts the
            // sine at -1 when t = 1, so the curve arrives at 1 on a crest.
            constexpr float C = 2.0f * PI / 3.0f;
            return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * C);
        }
        case Ease::OutElastic: {
            constexpr float C = 2.0f * PI / 3.0f;
            return std::pow(2.0f, -10.0f * t) * std::sin((10.0f * t - 0.75f) * C) + 1.0f;
        }
        case Ease::InOutElastic: {
            // A slower wave than in the one-sided curves, as 20t runs twice as fast. At t = 0.5
            // the sine is -1, so both branches give 0.5 and join without a step.
            constexpr float C = 2.0f * PI / 4.5f;
            float s = std::sin((20.0f * t - 11.125f) * C);
            return t < 0.5f ? -std::pow(2.0f, 20.0f * t - 10.0f) * s * 0.5f
                            : std::pow(2.0f, -20.0f * t + 10.0f) * s * 0.5f + 1.0f;
        }
        case Ease::InBack:
            // Negative while t is below overshoot / (overshoot + 1), about 0.63 by default, with
            // the lowest point near -0.1 at t = 0.42. An overshoot of 0 leaves plain t cubed.
            return (overshoot + 1.0f) * t * t * t - overshoot * t * t;
        case Ease::OutBack: {
            float u = t - 1.0f;
            return 1.0f + (overshoot + 1.0f) * u * u * u + overshoot * u * u;
        }
        case Ease::InOutBack: {
            // Each half is scaled by 0.5, which would halve the swing too; the larger factor,
            // about 2.59 by default, keeps it near 0.1 of the whole range.
            float s = overshoot * 1.525f;
            float u = 2.0f * t;
            return t < 0.5f ? u * u * ((s + 1.0f) * u - s) * 0.5f
                            : ((u - 2.0f) * (u - 2.0f) * ((s + 1.0f) * (u - 2.0f) + s) + 2.0f) * 0.5f;
        }
        case Ease::InBounce:
            // OutBounce played backwards and upside down, so the small bounces come first.
            return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            // Each half uses a whole bounce at half height; OutBounce(0) = 0 makes them meet at
            // 0.5.
            return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) * 0.5f
                            : (1.0f + OutBounce(2.0f * t - 1.0f)) * 0.5f;
    }
    return t;
}

// Returns string literals, so the caller never frees them. A new curve needs a case here as well
// as in Evaluate, or it is named "?".
const char* Easing::Name(Ease ease) {
    switch (ease) {
        case Ease::Linear:
            return "Linear";
        case Ease::InSine:
            return "InSine";
        case Ease::OutSine:
            return "OutSine";
        case Ease::InOutSine:
            return "InOutSine";
        case Ease::InQuad:
            return "InQuad";
        case Ease::OutQuad:
            return "OutQuad";
        case Ease::InOutQuad:
            return "InOutQuad";
        case Ease::InCubic:
            return "InCubic";
        case Ease::OutCubic:
            return "OutCubic";
        case Ease::InOutCubic:
            return "InOutCubic";
        case Ease::InQuart:
            return "InQuart";
        case Ease::OutQuart:
            return "OutQuart";
        case Ease::InOutQuart:
            return "InOutQuart";
        case Ease::InQuint:
            return "InQuint";
        case Ease::OutQuint:
            return "OutQuint";
        case Ease::InOutQuint:
            return "InOutQuint";
        case Ease::InExpo:
            return "InExpo";
        case Ease::OutExpo:
            return "OutExpo";
        case Ease::InOutExpo:
            return "InOutExpo";
        case Ease::InCirc:
            return "InCirc";
        case Ease::OutCirc:
            return "OutCirc";
        case Ease::InOutCirc:
            return "InOutCirc";
        case Ease::InElastic:
            return "InElastic";
        case Ease::OutElastic:
            return "OutElastic";
        case Ease::InOutElastic:
            return "InOutElastic";
        case Ease::InBack:
            return "InBack";
        case Ease::OutBack:
            return "OutBack";
        case Ease::InOutBack:
            return "InOutBack";
        case Ease::InBounce:
            return "InBounce";
        case Ease::OutBounce:
            return "OutBounce";
        case Ease::InOutBounce:
            return "InOutBounce";
    }
    return "?";
}

}  // namespace bf
