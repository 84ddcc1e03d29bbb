#pragma once
#include "engine/core/Component.h"

namespace bf::game {

// The volume at the ladder's top rung: the character or a helper has climbed out.
class TopOfLadder : public Component {
  public:
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace bf::game
