#pragma once
#include "engine/core/Component.h"

namespace bf::game {

// One gem, hidden in a block of a gem layer. Stub: only what the dig sites call so far; the
// behaviour arrives with the collectibles' own work.
class GemCollectible : public Component {
  public:
    // Pops out of its broken block.
    void DoJump();
};

}  // namespace bf::game
