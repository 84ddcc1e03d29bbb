#pragma once
#include <string_view>

namespace bf {

// Reads a whole string as a finite float in plain decimal ("1.5", "-2", "3e2"): no sign '+', no
// spaces, no hexadecimal, nothing after the number, nothing out of range. False otherwise.
bool ParseFiniteFloat(std::string_view s, float& out);

}  // namespace bf
