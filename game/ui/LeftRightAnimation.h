#pragma once
#include "engine/core/Component.h"
#include "engine/tween/Sequence.h"

namespace bf {
class RectTransform;
}

namespace bf::game {

// One quick left-right shake whenever it is shown, ending where it started.
class LeftRightAnimation : public Component {
  public:
    static constexpr float SHAKE = 0.25f;
    static constexpr float STEP_SECONDS = 0.05f;

    RectTransform* rectTransform = nullptr;

    void OnEnable() override;
    void OnDisable() override;

  private:
    void Find();
    Sequence currentTween;
};

}  // namespace bf::game
