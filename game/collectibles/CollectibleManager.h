#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"
#include "game/core/Singleton.h"

namespace bf::game {

class CollectibleGold;
class FossilCollectible;
class GemCollectible;

// Owns every bone, gem and gold coin of the game. Dirt blocks borrow them when they are built
// and give them back when they are rebuilt; bones come back when they expire or are delivered,
// coins and gems when they are picked up. Objects are made on demand and never destroyed: a
// returned one is deactivated and parked under the holder until it is handed out again.
class CollectibleManager : public Singleton<CollectibleManager> {
  public:
    // ---- set up by the scene
    TemplateRef fossilCollectibleTemplate;   // builds an object carrying a FossilCollectible
    TemplateRef gemCollectibleTemplate;      // ... a GemCollectible
    TemplateRef goldCollectibleTemplate;     // ... a CollectibleGold
    Transform* collectibleHolder = nullptr;  // parent of every pooled object; the manager's own without one

    // Every object ever made, in the order they were made.
    std::vector<FossilCollectible*> spawnedFossilCollectibles;
    std::vector<GemCollectible*> spawnedGemCollectibles;
    std::vector<CollectibleGold*> spawnedGoldCollectibles;

    void Awake() override;
    // A bone at pos for dig site `level`, not collectible; nothing when none can be made.
    FossilCollectible* SpawnFossilCollectible(const Vec3& pos, int level, const TextureRef& dugboneTex,
                                              const TextureRef& undugBoneTex);
    // Takes a bone back.
    void PoolFossilCollectible(FossilCollectible* collect);
    // Makes a new bone under the holder and lists it.
    FossilCollectible* InstantiateFossilCollectible();
    // A gem at pos, not collectible.
    GemCollectible* SpawnGemCollectible(const Vec3& pos);
    // Takes a gem back.
    void PoolGemCollectible(GemCollectible* collect);
    GemCollectible* InstantiateGemCollectible();
    // A coin at pos, not collectible.
    CollectibleGold* SpawnGoldCollectible(const Vec3& pos);
    // Takes a coin back.
    void PoolGoldCollectible(CollectibleGold* collect);
    CollectibleGold* InstantiateGoldCollectible();
    // An object is being destroyed after all (its carrier or its scene went): the lists let go of it.
    void Forget(const Component* collect);

  private:
    Transform* Holder();
    template <class T>
    T* Make(const TemplateRef& templ, std::vector<T*>& list, const char* kind);
};

}  // namespace bf::game
