#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "game/core/PetData.h"

namespace bf::game {

// One pet card of the pet shop or the pet inventory. Stub: only what the player's equip reads
// so far; the card arrives with the pets' own work.
class PetShopUI : public Component {
  public:
    // The pet the card stands for.
    std::shared_ptr<PetData> myData;
    // The dig site whose pet list holds myData.
    int32_t myLevelIndex = 0;
};

}  // namespace bf::game
