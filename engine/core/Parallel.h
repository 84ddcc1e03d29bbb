#pragma once
#include <cstddef>
#include <functional>

namespace bf {

// Whether the platform runs threads besides the main one (the browser build has none): work
// handed to a thread elsewhere is done on the calling thread there.
#ifdef __EMSCRIPTEN__
inline constexpr bool HAS_THREADS = false;
#else
inline constexpr bool HAS_THREADS = true;
#endif

// Runs fn(i) for every i in [0, n), spread over up to `maxThreads` threads (the calling thread
// among them; 0: as many as the machine has cores, at most 8), and returns when all are done.
// The calls must not touch the world or anything else they share unless it is safe to.
void ParallelFor(size_t n, const std::function<void(size_t)>& fn, unsigned maxThreads = 0);

}  // namespace bf
