#pragma once
#include <memory>
#include <vector>

#include "game/core/PetData.h"

namespace bf::game {

// The pets of a dig site, index = the pet index the save file uses. A copy is a new list of
// the same pet records.
struct PetShopData {
    std::vector<std::shared_ptr<PetData>> petDatas;
};

}  // namespace bf::game
