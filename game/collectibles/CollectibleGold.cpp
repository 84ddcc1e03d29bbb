#include "game/collectibles/CollectibleGold.h"

namespace bf::game {

void CollectibleGold::DoJump() {
    // Stub: the behaviour arrives with the collectibles' own work.
}

}  // namespace bf::game
