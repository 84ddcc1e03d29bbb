#pragma once
#include <cstdint>

namespace bf::game {

// The side of a bridge a pass point lies on.
enum class BridgeDirection : int32_t { LEFT = 0, RIGHT = 1 };

}  // namespace bf::game
