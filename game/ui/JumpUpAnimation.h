#pragma once
#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

namespace bf::game {

// Rises from its hiding height to its resting height whenever it is shown, with an overshoot.
class JumpUpAnimation : public Component {
  public:
    float originalYPos = 0;
    float hidingYPos = 0;
    float speed = 10;  // units per second

    void OnEnable() override;
    void OnDisable() override;

  private:
    Tween tween_;
};

}  // namespace bf::game
