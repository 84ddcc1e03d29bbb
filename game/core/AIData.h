#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "game/core/AIBaseData.h"
#include "game/core/Const.h"

namespace bf::game {

// A dig site's helper slots: their upgrade levels, which are hired, and their base data.
//
// Copying never carries the hiring state: a copy (made by the copy constructor or by copy
// assignment) has its own upgrade list with the same levels and all slots not hired, because
// hiring comes from the save file. Moving keeps everything.
struct AIData {
    std::vector<int32_t> upgradeCount;  // per slot
    std::array<bool, Const::MAX_AI_LEVEL> unlockedList{};
    AIBaseData baseData;

    AIData() = default;
    AIData(const AIData& other);
    AIData& operator=(const AIData& other);
    AIData(AIData&&) noexcept = default;
    AIData& operator=(AIData&&) noexcept = default;

    // Bones slot i's helper carries before it delivers them.
    int32_t GetCollectibleCap(int i) const;
    // Movement speed of slot i's helper.
    float GetSpeed(int i) const;

  private:
    // Upgrade level of slot i; a slot outside the list counts as level 0 (and is logged).
    int32_t UpgradeLevel(int i) const;
};

}  // namespace bf::game
