#pragma once
#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

namespace bf::game {

// One platform of a lift, taken by one rider at a time. It grows in when taken and shrinks
// away when given back.
class LiftCarrier : public Component {
  public:
    static constexpr float SCALE_SECONDS = 0.2f;

    bool isTaken = false;

    void SetActive(bool state);

  private:
    Tween scaleTween_;
};

}  // namespace bf::game
