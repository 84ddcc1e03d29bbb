#pragma once
#include "engine/core/Component.h"

namespace bf::game {

class Lift;

// A lift end: entering starts the character's ride; leaving it ends a ride that is not under
// way from this end.
class LiftTrigger : public Component {
  public:
    Lift* liftRef = nullptr;
    bool goingUp = false;  // the riding direction this end starts

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
};

}  // namespace bf::game
