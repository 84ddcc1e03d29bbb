#pragma once
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "game/core/PetData.h"
#include "game/core/Singleton.h"

namespace bf::game {

class AINavMesh;
class Level;
class Pet;

// Spawns and pools the hired helpers, their name tags and the pet followers.
class AIManager : public Singleton<AIManager> {
  public:
    void Awake() override;
    // Prepares the helper and follower pools.
    void Initialize();
    // A new helper for a site, standing at spawnPos; nothing when none can be made.
    AINavMesh* SpawnAI(Transform* spawnPos, Level* level);
    // The follower of `data`, shown at worldPos: made from the pet's template on first use and
    // kept in data.spawnedPet, so a pet has one follower however often it is equipped.
    // Nothing when the pet has no template to make one from.
    Pet* SpawnPet(PetData& data, const Vec3& worldPos);
    // Hides a follower; it stays for the next SpawnPet.
    void PoolPet(Pet* pet);
};

}  // namespace bf::game
