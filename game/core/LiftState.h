#pragma once
#include <cstdint>

namespace bf::game {

// The character's lift ride. NONE means not riding (the C library owns the name NULL, so the
// third value cannot be called that).
enum class LiftState : int32_t { UP = 0, DOWN = 1, NONE = 2 };

}  // namespace bf::game
