/*
 * Copies helper-slot records without their hiring flags and derives slot stats linearly from
 * upgrade levels.
 */
#include "game/core/AIData.h"

#include "engine/core/Log.h"

namespace bf::game {

AIData::AIData(const AIData& other) : upgradeCount(other.upgradeCount), baseData(other.baseData) {}

AIData& AIData::operator=(const AIData& other) {
    // The temporary's flags are all false, and moving it in overwrites this object's.
    if (this != &other) *this = AIData(other);
    return *this;
}

int32_t AIData::UpgradeLevel(int i) const {
    if (i < 0 || static_cast<size_t>(i) >= upgradeCount.size()) {
        Log::Error("AIData: no upgrade level for helper slot {} ({} slots)", i, upgradeCount.size());
        return 0;
    }
    return upgradeCount[static_cast<size_t>(i)];
}

// With base 3, step 2 and level 4 the cap is 3 + 4 * 2 = 11.
int32_t AIData::GetCollectibleCap(int i) const {
    return baseData.baseDigCapacity + UpgradeLevel(i) * baseData.digCapacityUpgrade;
}

float AIData::GetSpeed(int i) const {
    return baseData.baseMovementSpeed +
           baseData.moveSpeedPercentUpgrade * static_cast<float>(UpgradeLevel(i));
}

}  // namespace bf::game
