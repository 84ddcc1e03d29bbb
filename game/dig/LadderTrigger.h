#pragma once
#include "engine/core/Component.h"

namespace bf::game {

class Ladder;
class PlayerController;

// A ladder end that starts the character's climb (helpers climb by their own rules).
class LadderTrigger : public Component {
  public:
    Ladder* ladderRef = nullptr;
    bool goingUp = false;  // the climbing direction this end starts
    PlayerController* controllerRef = nullptr;

    // Finds the player controller.
    void Initialize();

    // Entering starts a climb unless the character is already climbing or swinging at dirt.
    void OnTriggerEnter(Collider& other) override;
    // Standing in it and pushing the stick upward starts a climb too.
    void OnTriggerStay(Collider& other) override;
};

}  // namespace bf::game
