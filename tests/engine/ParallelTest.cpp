#include "engine/core/Parallel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

using namespace bf;

// Every index runs exactly once, whatever the number of threads, and the call returns only
// when all have run.
TEST(ParallelFor, RunsEveryIndexOnceAndReturnsWhenAllAreDone) {
    for (unsigned threads : {0u, 1u, 3u, 16u})
        for (size_t n : {size_t(0), size_t(1), size_t(7), size_t(1000)}) {
            std::vector<std::atomic<int>> runs(n);
            ParallelFor(
                n, [&](size_t i) { ++runs[i]; }, threads);
            for (size_t i = 0; i < n; ++i)
                ASSERT_EQ(runs[i].load(), 1) << n << " on " << threads << ": " << i;
        }
}
