#include "game/collectibles/GemCollectible.h"

namespace bf::game {

void GemCollectible::DoJump() {
    // Stub: the behaviour arrives with the collectibles' own work.
}

}  // namespace bf::game
