#pragma once
#include "engine/core/Component.h"

namespace bf::game {

// One gold coin, hidden in a block of a gold layer. Stub: only what the dig sites call so far; the
// behaviour arrives with the collectibles' own work.
class CollectibleGold : public Component {
  public:
    // Pops out of its broken block.
    void DoJump();
};

}  // namespace bf::game
