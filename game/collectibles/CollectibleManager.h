#pragma once
#include "game/core/Singleton.h"

namespace bf::game {

// Pools the bones, coins and gems that dirt blocks borrow and give back.
class CollectibleManager : public Singleton<CollectibleManager> {
  public:
    void Awake() override;
};

}  // namespace bf::game
