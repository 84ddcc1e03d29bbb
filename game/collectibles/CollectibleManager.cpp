#include "game/collectibles/CollectibleManager.h"

namespace bf::game {

void CollectibleManager::Awake() {
    RegisterSingleton();
}

}  // namespace bf::game
