/*
 * Spreads a loop over short-lived threads that draw indexes from one shared counter, so uneven
 * items balance themselves and the order of calls is not fixed.
 */
#include "engine/core/Parallel.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace bf {

namespace {
constexpr unsigned MOST_THREADS = 8;
}  // namespace

void ParallelFor(size_t n, const std::function<void(size_t)>& fn, unsigned maxThreads) {
    if (n == 0) return;
    unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    unsigned threads = maxThreads ? maxThreads : std::min(cores, MOST_THREADS);
    threads = static_cast<unsigned>(std::min<size_t>(threads, n));
    if (threads <= 1 || !HAS_THREADS) {
        for (size_t i = 0; i < n; ++i) fn(i);
        return;
    }
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i = next++; i < n; i = next++) fn(i);
    };
    std::vector<std::thread> helpers;
    helpers.reserve(threads - 1);
    // The caller is one of the workers, so one helper fewer is started. The helpers use this
    // function's locals by reference, hence the joins before it returns.
    for (unsigned t = 1; t < threads; ++t) helpers.emplace_back(work);
    work();
    for (std::thread& h : helpers) h.join();
}

}  // namespace bf
