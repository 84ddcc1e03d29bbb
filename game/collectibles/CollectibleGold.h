#pragma once
#include "game/collectibles/PopOutCollectible.h"

namespace bf::game {

// One gold coin, hidden in a block of a gold layer. Picked up, it pays the player one gold
// (times the pets' multiplier); the character's own pick-up also rings, buzzes and sends an icon
// flying to the gold counter.
class CollectibleGold : public PopOutCollectible {
  protected:
    void Pay(Collider& other) override;
    bool ClearsTweensOnPopOut() const override { return true; }
};

}  // namespace bf::game
