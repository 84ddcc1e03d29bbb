#include "game/collectibles/CollectibleManager.h"

namespace bf::game {

void CollectibleManager::Awake() {
    RegisterSingleton();
}

FossilCollectible* CollectibleManager::SpawnFossilCollectible(const Vec3&, int, const TextureRef&,
                                                              const TextureRef&) {
    // Stub: the behaviour arrives with this manager's own work.
    return nullptr;
}

void CollectibleManager::PoolFossilCollectible(FossilCollectible*) {
    // Stub: the behaviour arrives with this manager's own work.
}

GemCollectible* CollectibleManager::SpawnGemCollectible(const Vec3&) {
    // Stub: the behaviour arrives with this manager's own work.
    return nullptr;
}

void CollectibleManager::PoolGemCollectible(GemCollectible*) {
    // Stub: the behaviour arrives with this manager's own work.
}

CollectibleGold* CollectibleManager::SpawnGoldCollectible(const Vec3&) {
    // Stub: the behaviour arrives with this manager's own work.
    return nullptr;
}

void CollectibleManager::PoolGoldCollectible(CollectibleGold*) {
    // Stub: the behaviour arrives with this manager's own work.
}

}  // namespace bf::game
