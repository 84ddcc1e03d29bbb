#include "game/collectibles/FossilCollectible.h"

namespace bf::game {

void FossilCollectible::DoJump() {
    // Stub: the behaviour arrives with the collectibles' own work.
}

}  // namespace bf::game
