#pragma once
#include <cstdint>

namespace bf {

// The windowed frame loop's clock: a variable frame time, capped so a stall (a dragged window,
// a breakpoint) does not leap the game forward, and the wait that holds the frame rate the game
// asks for (Application::targetFrameRate; 0 or less means as fast as presenting allows).
class FrameClock {
  public:
    static constexpr float MAX_DELTA = 0.1f;

    FrameClock();
    // Seconds since the previous Tick (the first returns 1/60).
    float Tick();
    // The next Tick counts from now: what came before (making the first picture) is not the
    // game's time. The frame's own pacing still counts from its start.
    void Restart();
    // Sleeps out what is left of this frame at `targetFrameRate` frames a second.
    void WaitForNextFrame(int targetFrameRate);
    // The frame time a measured interval turns into.
    static float Clamp(double seconds);

  private:
    uint64_t last_ = 0;
    uint64_t frameStart_ = 0;
    bool first_ = true;
};

}  // namespace bf
