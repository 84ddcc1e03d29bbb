/*
 * Turns a whole string into a finite float, with from_chars where the library offers it and
 * otherwise with strtof behind a character filter.
 */
#include "engine/core/Parse.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace bf {

bool ParseFiniteFloat(std::string_view s, float& out) {
    if (s.empty()) return false;
#if defined(__cpp_lib_to_chars)
    // On "1.5x" out already holds 1.5 when the result is false, so out means nothing after a
    // failure.
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(out);
#else
    // The browser's library has no float from_chars: strtof, held to what from_chars accepts.
    for (char c : s)
        if (!((c >= '0' && c <= '9') || c == '-' || c == '.' || c == 'e' || c == 'E')) return false;
    if (s.front() != '-' && s.front() != '.' && (s.front() < '0' || s.front() > '9')) return false;
    // strtof needs a terminating zero, which a string_view need not have.
    std::string text(s);
    errno = 0;
    char* end = nullptr;
    float v = std::strtof(text.c_str(), &end);
    if (errno == ERANGE || end != text.c_str() + text.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
#endif
}

}  // namespace bf
