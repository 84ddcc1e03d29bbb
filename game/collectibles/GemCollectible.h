#pragma once
#include "game/collectibles/PopOutCollectible.h"

namespace bf::game {

// One gem, hidden in a block of a gem layer. Picked up, it gives the player one gem, silently.
class GemCollectible : public PopOutCollectible {
  protected:
    void Pay(Collider& other) override;
    bool ClearsTweensOnPopOut() const override { return false; }
};

}  // namespace bf::game
