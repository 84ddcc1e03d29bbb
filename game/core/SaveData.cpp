#include "game/core/SaveData.h"

#include <algorithm>

namespace bf::game {

AIShopSaveData::AIShopSaveData(const AIShopSaveData& other) {
    *this = other;
}

AIShopSaveData& AIShopSaveData::operator=(const AIShopSaveData& other) {
    if (this == &other) return *this;
    const size_t keep = std::min<size_t>(other.aiShopSaveData.size(), SLOT_COUNT);
    aiShopSaveData.assign(other.aiShopSaveData.begin(), other.aiShopSaveData.begin() + keep);
    aiShopSaveData.resize(SLOT_COUNT);
    return *this;
}

}  // namespace bf::game
