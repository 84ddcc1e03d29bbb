#pragma once
#include <cstdint>

#include "engine/core/Math.h"

namespace bf {

// Linear RGBA in [0, 1]. Vector arithmetic (tinting, lerping) works on it directly.
using Color = glm::vec4;

namespace Colors {
inline const Color WHITE{1, 1, 1, 1};
inline const Color BLACK{0, 0, 0, 1};
inline const Color CLEAR{0, 0, 0, 0};
inline const Color RED{1, 0, 0, 1};
inline const Color GREEN{0, 1, 0, 1};
inline const Color BLUE{0, 0, 1, 1};
inline const Color YELLOW{1, 0.92f, 0.016f, 1};
inline const Color GREY{0.5f, 0.5f, 0.5f, 1};

// From 8-bit channels.
inline Color FromBytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    return Color(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f);
}
}  // namespace Colors

}  // namespace bf
