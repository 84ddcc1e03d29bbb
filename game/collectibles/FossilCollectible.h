#pragma once
#include "engine/core/Component.h"

namespace bf::game {

// One fossil bone, hidden in a dirt block until it breaks, then picked up and carried. Stub: only what the
// dig sites call so far; the behaviour arrives with the collectibles' own work.
class FossilCollectible : public Component {
  public:
    // Pops out of its broken block.
    void DoJump();
};

}  // namespace bf::game
