#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace bf::game {

// Names, descriptions, stats and prices of a dig site's helper slots. A copy has lists of its
// own holding the same texts.
struct AIBaseData {
    std::vector<std::string> nameList;  // per slot
    std::vector<std::string> descList;  // per slot
    int32_t baseDigCapacity = 0;
    int32_t digCapacityUpgrade = 0;
    float baseMovementSpeed = 0;
    // Added per upgrade level as an absolute speed, whatever the name says.
    float moveSpeedPercentUpgrade = 0;
    int32_t baseUnlockCost = 0;
    int32_t baseUpgradeCost = 0;
};

}  // namespace bf::game
