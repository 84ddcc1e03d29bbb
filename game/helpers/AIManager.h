#pragma once
#include "game/core/Singleton.h"

namespace bf::game {

// Spawns and pools the hired helpers, their name tags and the pet followers.
class AIManager : public Singleton<AIManager> {
  public:
    void Awake() override;
    // Prepares the helper and follower pools.
    void Initialize();
};

}  // namespace bf::game
