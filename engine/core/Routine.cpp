/*
 * Notes in a coroutine's promise what it waits for and in which frame the wait began. Nothing is
 * resumed here: World::TickRoutines reads these fields and decides.
 */
#include "engine/core/Routine.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace bf {

// The exception ends here. The coroutine then reaches its final suspend as if it had returned, so
// a parent awaiting it carries on.
void Routine::promise_type::unhandled_exception() {
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Log::Error("routine stopped by an exception: {}", e.what());
    } catch (...) {
        Log::Error("routine stopped by an unknown exception");
    }
}

static uint64_t CurrentFrame() { return World::Current() ? World::Current()->frameCount() : 0; }

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = Routine::WaitKind::Seconds;
    p.seconds = seconds;
    // The promise is reused by each wait of the routine, so the sum starts over.
    p.elapsed = 0;
    p.suspendFrame = CurrentFrame();
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = Routine::WaitKind::Frame;
    p.suspendFrame = CurrentFrame();
}

void WaitUntil::await_suspend(Routine::Handle h) noexcept {
    auto& p = h.promise();
    p.wait = Routine::WaitKind::Until;
    p.predicate = std::move(predicate);
    p.suspendFrame = CurrentFrame();
}

}  // namespace bf
