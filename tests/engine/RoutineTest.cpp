/*
 * Drives coroutines with World::Step and World::Run at a fixed frame time and checks in which
 * frame they resume. Host's routines push Time::frameCount() into marks, so the tests compare
 * whole frame numbers instead of elapsed time. The cases cover waits in seconds and frames, nested
 * routines, stopping by handle, deactivating the object, and long waits that must not drift by a
 * frame.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/World.h"

using namespace bf;

namespace {
struct Host : Component {
    std::vector<uint64_t> marks;
    Routine WaitThenMark(float s) {
        co_await WaitSeconds(s);
        marks.push_back(Time::frameCount());
    }
    Routine FrameThenMark() {
        co_await NextFrame();
        marks.push_back(Time::frameCount());
        co_await NextFrame();
        marks.push_back(Time::frameCount());
    }
    Routine Nested() {
        marks.push_back(Time::frameCount());
        co_await WaitThenMark(1.0f / 60);
        // The offset of 100 tells this mark from the one the inner routine makes, because both
        // fall in the same frame.
        marks.push_back(100 + Time::frameCount());
    }
};
constexpr float DT = 1.0f / 60;
}  // namespace

TEST(Routine, WaitsSecondsFramesAndSubRoutines) {
    struct Case {
        const char* name;
        Routine (Host::*start)();
        std::vector<uint64_t> expected;
    };
    World w;
    auto* go = w.CreateObject("host");
    auto* h = go->AddComponent<Host>();
    w.Step(DT);  // frame 1
    h->StartCoroutine(h->WaitThenMark(0.5f));
    w.Run(1.0f, DT);
    ASSERT_EQ(h->marks.size(), 1u);
    EXPECT_EQ(h->marks[0], 1u + 30u);  // 0.5 s after frame 1

    h->marks.clear();
    uint64_t f = w.frameCount();
    h->StartCoroutine(h->WaitThenMark(DT));  // one frame's duration resumes on the next frame
    h->StartCoroutine(h->WaitThenMark(0.0f));
    w.Step(DT);
    EXPECT_EQ(h->marks, (std::vector<uint64_t>{f + 1, f + 1}));

    h->marks.clear();
    f = w.frameCount();
    h->StartCoroutine(h->Nested());
    w.Run(0.1f, DT);
    // StartCoroutine runs the body up to its first wait at once, hence f. The inner wait ends in
    // the next frame and its caller goes on within that same frame, hence 100 + f + 1.
    EXPECT_EQ(h->marks, (std::vector<uint64_t>{f, f + 1, 100 + f + 1}));
}

TEST(Routine, StopsByHandleAndOnDeactivation) {
    World w;
    auto* go = w.CreateObject("host");
    auto* h = go->AddComponent<Host>();
    auto a = h->StartCoroutine(h->WaitThenMark(0.1f));
    h->StopCoroutine(a);
    EXPECT_FALSE(w.IsRoutineRunning(a));
    h->StartCoroutine(h->WaitThenMark(0.1f));
    go->SetActive(false);
    go->SetActive(true);  // activation does not restart it
    w.Run(0.5f, DT);
    EXPECT_TRUE(h->marks.empty());
    go->SetActive(false);
    auto c = h->StartCoroutine(h->WaitThenMark(0.0f));  // inactive: never runs
    EXPECT_FALSE(c);
    go->SetActive(true);
    w.Run(0.2f, DT);
    EXPECT_TRUE(h->marks.empty());
    EXPECT_EQ(w.routineCount(), 0u);
}

TEST(Routine, WholeSecondWaitsTakeWholeFrames) {
    // Float sums of 1/60 fall short of whole seconds; the wait must not end a frame late.
    for (float seconds : {1.0f, 1.25f, 3.0f, 10.0f}) {
        World w;
        auto* h = w.CreateObject("host")->AddComponent<Host>();
        w.Step(DT);
        h->StartCoroutine(h->WaitThenMark(seconds));
        w.Run(seconds + 1.0f, DT);
        ASSERT_EQ(h->marks.size(), 1u);
        // Adding 0.5 before the cast rounds to the nearest frame: 1.25 s gives 75.5, cut to 75, so
        // the mark is due in frame 76.
        EXPECT_EQ(h->marks[0], 1u + static_cast<uint64_t>(seconds * 60 + 0.5f)) << seconds;
    }
}
