#pragma once
#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/core/Math.h"

namespace bf::game {

// Money-like counts (gold, gems, experience, running amounts, prices) are 32-bit: sums and
// float formulas are held inside that range instead of wrapping round.
namespace Amounts {

constexpr int32_t TOP = std::numeric_limits<int32_t>::max();
constexpr int32_t BOTTOM = std::numeric_limits<int32_t>::min();
// The largest float below 2^31 and the smallest at or above -2^31.
constexpr float FLOAT_TOP = 2147483520.0f;
constexpr float FLOAT_BOTTOM = -2147483648.0f;

// a + b, stopping at the ends of the range.
inline int32_t SaturatingAdd(int32_t a, int32_t b) {
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{a} + b, BOTTOM, TOP));
}

// A float formula's value truncated toward zero; beyond the range (or not a number) the top.
inline int32_t Truncated(float value) {
    if (!(value < FLOAT_TOP)) return TOP;
    if (value < FLOAT_BOTTOM) return BOTTOM;
    return static_cast<int32_t>(value);
}

// A float formula's value rounded to the nearest integer, ties to even; beyond the range (or
// not a number) the top.
inline int32_t Rounded(float value) {
    if (!(value < FLOAT_TOP)) return TOP;
    if (value < FLOAT_BOTTOM) return BOTTOM;
    return Math::RoundToInt(value);
}

}  // namespace Amounts

}  // namespace bf::game
