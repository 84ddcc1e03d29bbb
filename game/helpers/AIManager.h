#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "game/core/PetData.h"
#include "game/core/Singleton.h"

namespace bf::game {

class AINavMesh;
class Level;
class Pet;

// Makes the hired helpers and the pet followers from their templates. It keeps no list of
// them: sites keep their helpers, pet data its follower.
class AIManager : public Singleton<AIManager> {
  public:
    TemplateRef aiPrefab;  // the helper (carries an AINavMesh at its root)

    void Awake() override;
    // Nothing to prepare.
    void Initialize();
    // A new helper for a site at spawnPos, already on its way down; nothing when none can be
    // made.
    AINavMesh* SpawnAI(Transform* spawnPos, Level* level);
    // A copy of the helper template at spawnPos, upright, without a parent.
    GameObject* InstantiateAI(Transform* spawnPos);
    // The follower of `data`, shown at worldPos: made from the pet's template on first use and
    // kept in data.spawnedPet, so a pet has one follower however often it is equipped.
    // Nothing when the pet has no template to make one from.
    Pet* SpawnPet(PetData& data, const Vec3& worldPos);
    // Hides a follower; it stays for the next SpawnPet.
    void PoolPet(Pet* pet);
};

}  // namespace bf::game
