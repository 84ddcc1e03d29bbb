#pragma once

namespace bf {

// Easing curves: progress in [0, 1] to eased progress. Back and Elastic leave [0, 1] on the
// way (Back overshoots or pulls back, Elastic wobbles); every curve starts at 0 and ends at 1.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

class Easing {
  public:
    // How far Back curves swing past their ends (about 10 % for In and Out).
    static constexpr float BACK_OVERSHOOT = 1.70158f;
    // Eased progress for t in [0, 1]; t outside is clamped. `overshoot` only shapes Back.
    static float Evaluate(Ease ease, float t, float overshoot = BACK_OVERSHOOT);
    static const char* Name(Ease ease);
};

}  // namespace bf
