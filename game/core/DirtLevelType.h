#pragma once
#include <cstdint>

namespace bf::game {

// What the blocks of a dirt layer hold.
enum class DirtLevelType : int32_t { EMPTY = 0, FOSSIL = 1, GEM = 2, GOLD = 3 };

}  // namespace bf::game
