#pragma once
#include <cstdint>

namespace bf::game {

// A pet's rarity.
enum class PetTier : int32_t { COMMON = 0, RARE = 1, ULTRA_RARE = 2 };

}  // namespace bf::game
