/*
 * Measures and paces frames on the steady clock, which changes of the system time do not move.
 * Tick sets two marks, the start of the next interval and the start of the frame; Restart moves
 * only the first, and WaitForNextFrame reads only the second.
 */
#include "engine/platform/FrameClock.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace bf {

namespace {
uint64_t NowNs() {
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
}
}  // namespace

FrameClock::FrameClock() : last_(NowNs()), frameStart_(last_) {}

float FrameClock::Clamp(double seconds) {
    return static_cast<float>(std::clamp(seconds, 0.0, static_cast<double>(MAX_DELTA)));
}

float FrameClock::Tick() {
    uint64_t now = NowNs();
    double dt = static_cast<double>(now - last_) * 1e-9;
    last_ = now;
    frameStart_ = now;
    if (first_) {
        first_ = false;
        return 1.0f / 60.0f;
    }
    return Clamp(dt);
}

void FrameClock::Restart() {
    last_ = NowNs();
}

void FrameClock::WaitForNextFrame(int targetFrameRate) {
    if (targetFrameRate <= 0) return;
    // At 60 frames a second this is 16,666,666 ns. With 5 ms already spent, the loop below asks
    // for a sleep of about 10.2 ms and yields through what remains.
    const uint64_t frameNs = 1'000'000'000ull / static_cast<uint64_t>(targetFrameRate);
    const uint64_t deadline = frameStart_ + frameNs;
    // Sleep most of the way, then yield: sleeps overshoot by a millisecond or so.
    for (uint64_t now = NowNs(); now < deadline; now = NowNs()) {
        uint64_t left = deadline - now;
        if (left > 2'000'000)
            std::this_thread::sleep_for(std::chrono::nanoseconds(left - 1'500'000));
        else
            std::this_thread::yield();
    }
}

}  // namespace bf
