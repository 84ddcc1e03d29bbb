#pragma once
#include "engine/core/Math.h"
#include "engine/render/Texture.h"
#include "game/core/Singleton.h"

namespace bf::game {

class CollectibleGold;
class FossilCollectible;
class GemCollectible;

// Pools the bones, coins and gems that dirt blocks borrow and give back.
class CollectibleManager : public Singleton<CollectibleManager> {
  public:
    void Awake() override;
    // A bone at pos for dig site `level`, not collectible; nothing when none can be made.
    FossilCollectible* SpawnFossilCollectible(const Vec3& pos, int level, const TextureRef& dugboneTex,
                                              const TextureRef& undugBoneTex);
    // Takes a bone back.
    void PoolFossilCollectible(FossilCollectible* collect);
    // A gem at pos, not collectible.
    GemCollectible* SpawnGemCollectible(const Vec3& pos);
    // Takes a gem back.
    void PoolGemCollectible(GemCollectible* collect);
    // A coin at pos, not collectible.
    CollectibleGold* SpawnGoldCollectible(const Vec3& pos);
    // Takes a coin back.
    void PoolGoldCollectible(CollectibleGold* collect);
};

}  // namespace bf::game
