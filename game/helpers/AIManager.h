#pragma once
#include "engine/core/Transform.h"
#include "game/core/Singleton.h"

namespace bf::game {

class AINavMesh;
class Level;

// Spawns and pools the hired helpers, their name tags and the pet followers.
class AIManager : public Singleton<AIManager> {
  public:
    void Awake() override;
    // Prepares the helper and follower pools.
    void Initialize();
    // A new helper for a site, standing at spawnPos; nothing when none can be made.
    AINavMesh* SpawnAI(Transform* spawnPos, Level* level);
};

}  // namespace bf::game
