#pragma once
#include <algorithm>
#include <cstdint>
#include <limits>

namespace bf::game {

// The player's values that grow with the level (experience to the next level, carry capacity):
// a base plus a step for each level above `from`. Worked out in 64 bits and held inside the
// 32-bit range, so no level a save can hold, and no tuning, makes them wrap round.
constexpr int32_t LevelFormula(int32_t base, int32_t step, int32_t level, int32_t from) {
    const int64_t v = int64_t{base} + int64_t{step} * (int64_t{level} - from);
    return static_cast<int32_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace bf::game
