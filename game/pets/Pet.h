#pragma once
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace bf::game {

// The follower on a pet model: walks after its target (the character, or the pet before it).
// Stub: only what the player's pet operations set so far; the walking arrives with the pets'
// own work.
class Pet : public Component {
  public:
    Transform* followTarget = nullptr;
    bool follow = false;

    // Follows `target` from now on.
    void Initialize(Transform* target);
};

}  // namespace bf::game
