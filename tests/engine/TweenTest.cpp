/*
 * Steps a World frame by frame and checks the values, frame counts and callback order of the
 * tweens running in it. Tweens are made by the DO... helpers or by Tweens::To with a getter and
 * setter, advance inside World::Step, and are controlled through Tween and Sequence handles. The
 * TweenScene fixture gives each test a fresh world with one object, and its helpers turn durations
 * into frames: at DT, 0.5 s is 30 frames. Variables that setters and callbacks capture by
 * reference must live as long as the tweens that use them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

using namespace bf;

namespace {

constexpr float DT = 1.0f / 60;

// One object to tween in a fresh world.
struct TweenScene : ::testing::Test {
    // The world comes first because members are initialised in declaration order and the three
    // below are taken from it.
    World world;
    GameObject* go = world.CreateObject("mover");
    Transform* tr = go->transform();
    Tweens& tweens = world.Get<Tweens>();

    void Frames(int n, float dt = DT) {
        for (int i = 0; i < n; ++i) world.Step(dt);
    }
    // Steps until the tween ends (at most `limit` frames) and returns the frames it took.
    int FramesUntilDone(const Tween& t, float dt = DT, int limit = 10000) {
        int n = 0;
        // The limit makes a tween that never ends fail the caller's frame count instead of hanging
        // the run.
        while (t.IsActive() && n < limit) {
            world.Step(dt);
            ++n;
        }
        return n;
    }
};

void ExpectVec(const Vec3& a, const Vec3& b, float eps = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

float Yaw(const Transform* t) {
    Vec3 f = t->forward();
    // Gives 0 for +z and 90 for +x, in the range -180 to 180, so a yaw of 350 reads as -10.
    return std::atan2(f.x, f.z) * Math::RAD2DEG;
}

}  // namespace

// ---------------------------------------------------------------- end values and durations

TEST_F(TweenScene, TransformTweensEndExactlyOnTheirValueAfterTheirFrames) {
    struct Case {
        const char* name;
        std::function<Tween(Transform*)> make;
        std::function<Vec3(Transform*)> read;
        Vec3 expected;
    };
    std::vector<Case> cases = {
        {"move",
         [](Transform* t) {
             return DOMove(t, {1, 2, 3}, 0.5f);
         },
         [](Transform* t) { return t->position(); },
         {1, 2, 3}},
        {"move y keeps x and z",
         [](Transform* t) { return DOMoveY(t, 7, 0.5f); },
         [](Transform* t) { return t->position(); },
         {5, 7, 5}},
        {"local move x",
         [](Transform* t) { return DOLocalMoveX(t, -2, 0.5f); },
         [](Transform* t) { return t->localPosition(); },
         {-2, 5, 5}},
        {"scale by float",
         [](Transform* t) { return DOScale(t, 3.0f, 0.5f); },
         [](Transform* t) { return t->localScale(); },
         {3, 3, 3}},
        {"scale by vector",
         [](Transform* t) { return DOScale(t, Vec3(1, 2, 0), 0.5f); },
         [](Transform* t) { return t->localScale(); },
         {1, 2, 0}},
        {"jump",
         [](Transform* t) {
             return DOJump(t, {0, 1, 8}, 3, 2, 0.5f);
         },
         [](Transform* t) { return t->position(); },
         {0, 1, 8}},
        {"punch scale ends where it began",
         [](Transform* t) { return DOPunchScale(t, Vec3(0.5f), 0.5f); },
         [](Transform* t) { return t->localScale(); },
         {1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one object, so each starts from the same position and scale whatever the
        // one before left behind.
        tr->SetLocalPosition({5, 5, 5});
        tr->SetLocalScale(Vec3(1));
        Tween t = c.make(tr);
        // 0.5 s is 30 frames. After 29 the tween must still be running and short of its value, and
        // the 30th must end it.
        Frames(29);
        ASSERT_TRUE(t.IsActive());
        EXPECT_NE(c.read(tr), c.expected);
        Frames(1);
        EXPECT_FALSE(t.IsActive());
        // Compared without a tolerance: the last frame has to land on the end value itself, not on
        // a sum that comes close to it.
        EXPECT_EQ(c.read(tr), c.expected);
    }
}

TEST_F(TweenScene, DurationsCountWholeFramesWithoutFloatDrift) {
    struct Case {
        float duration;
        float dt;
        int frames;
    };
    // 0.02 and 0.1 are just below their decimal values as floats; 1/60 just above.
    const Case cases[] = {{0.5f, DT, 30},       {1.0f, DT, 60},  {10.0f, DT, 600},
                          {0.5f, 0.02f, 25},    {0.3f, 0.1f, 3}, {0.05f, DT, 3},
                          {0.2f, 1.0f / 30, 6}, {0.0f, DT, 1},   {0.51f, DT, 31}};
    // A duration that is not a whole number of frames rounds up: 0.51 s is 30.6 frames and takes
    // 31. Float noise must not do the same, so 0.3 s at 0.1 s per frame stays at 3. A duration of
    // zero still takes one frame.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.duration << " s at dt " << c.dt);
        float value = 0;
        Tween t = Tweens::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, c.duration);
        EXPECT_EQ(FramesUntilDone(t, c.dt), c.frames);
        EXPECT_EQ(value, 1.0f);
    }
}

TEST_F(TweenScene, GetterSetterTweensCoverEveryValueKind) {
    float f = 2;
    Vec2 v2(0);
    Vec3 v3(1);
    Vec4 colour(1, 1, 1, 1);
    Tweens::To([&] { return f; }, [&](float v) { f = v; }, -2.0f, 0.5f);
    Tweens::To([&] { return v2; }, [&](Vec2 v) { v2 = v; }, Vec2(3, 4), 0.5f);
    Tweens::To([&] { return v3; }, [&](Vec3 v) { v3 = v; }, Vec3(0, 0, 9), 0.5f);
    // A fade: only the alpha of the colour changes.
    Tweens::To([&] { return colour; }, [&](Vec4 v) { colour = v; }, Vec4(1, 1, 1, 0), 0.5f)
        .SetEase(Ease::Linear);
    Frames(15);
    // 15 of 30 frames on a linear ease is half way, so alpha goes from 1 to 0.5 while the other
    // three components, whose start and end are equal, stay at 1.
    EXPECT_FLOAT_EQ(colour.a, 0.5f);
    EXPECT_EQ(Vec3(colour), Vec3(1));
    Frames(15);
    EXPECT_EQ(f, -2.0f);
    EXPECT_EQ(v2, Vec2(3, 4));
    EXPECT_EQ(v3, Vec3(0, 0, 9));
    EXPECT_EQ(colour, Vec4(1, 1, 1, 0));
}

TEST_F(TweenScene, StartValueIsReadWhenTheTweenStartsAndTheDelayIsAddedToTheDuration) {
    Tween t = DOMoveX(tr, 10, 0.5f).SetDelay(0.25f).SetEase(Ease::Linear);
    Frames(10);
    tr->SetPosition({4, 0, 0});  // moved during the delay: the tween starts from here
    Frames(5);                   // the delay is over
    // 10 + 5 frames are the 0.25 s delay, so the tween is only now at its start and x is still
    // where SetPosition put it.
    EXPECT_FLOAT_EQ(tr->position().x, 4.0f);
    Frames(15);
    // Half of the 30 frames have played from the new start: 4 + (10 - 4) * 0.5 = 7. Reading the
    // start at creation would give 5 instead.
    EXPECT_NEAR(tr->position().x, 7.0f, 1e-4f);
    // Elapsed leaves out the delay: 30 frames have passed but only 15 of them count.
    EXPECT_NEAR(t.Elapsed(), 0.25f, 1e-4f);
    EXPECT_EQ(FramesUntilDone(t), 15);  // 0.25 + 0.5 s in all
    EXPECT_EQ(tr->position().x, 10.0f);
}

TEST_F(TweenScene, TheDefaultEaseIsOutQuad) {
    EXPECT_EQ(Tweens::DEFAULT_EASE, Ease::OutQuad);
    DOMoveX(tr, 8, 1.0f);
    Frames(30);
    EXPECT_NEAR(tr->position().x, 8 * 0.75f, 1e-4f);  // out-quad is 3/4 of the way at half time
}

// ---------------------------------------------------------------- speed-based and relative

TEST_F(TweenScene, SpeedBasedTweensTakeDistanceOverSpeed) {
    struct Case {
        const char* name;
        std::function<Tween(Transform*)> make;
        int frames;
    };
    const Case cases[] = {
        {"10 units at 5 per second",
         [](Transform* t) {
             return DOMove(t, {6, 8, 0}, 5);
         },
         120},
        {"vertical 3 units at 6 per second", [](Transform* t) { return DOMoveY(t, -3, 6); }, 30},
        {"relative 2 units at 8 per second", [](Transform* t) { return DOMoveZ(t, 2, 8).SetRelative(); }, 15},
        {"a quarter turn at 180 degrees per second",
         [](Transform* t) {
             return DORotate(t, {0, 90, 0}, 180);
         },
         30},
        {"no distance ends at once",
         [](Transform* t) {
             return DOMove(t, {0, 0, 0}, 3);
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tr->SetPosition({0, 0, 0});
        tr->SetRotation(Math::Identity());
        // SetSpeedBased turns the last argument of each maker from a duration into a speed. The
        // point (6, 8, 0) is 10 units away, so at 5 per second the move takes 2 s, or 120 frames.
        // For a rotation the distance is the angle in degrees: 90 / 180 is 0.5 s.
        Tween t = c.make(tr).SetSpeedBased();
        EXPECT_EQ(t.Duration(), 0.0f);  // not known before it starts
        EXPECT_EQ(FramesUntilDone(t), c.frames);
    }
}

TEST_F(TweenScene, SpeedBasedTweenWithoutSpeedEndsAtOnceWithAWarning) {
    LogCapture log;
    // Distance over a speed of 0 gives no usable duration, so the tween is expected to jump to its
    // value in one frame and log the reason.
    Tween t = DOMove(tr, {1, 0, 0}, 0.0f).SetSpeedBased();
    EXPECT_EQ(FramesUntilDone(t), 1);
    EXPECT_EQ(tr->position(), Vec3(1, 0, 0));
    EXPECT_TRUE(log.Contains("speed-based"));
}

TEST_F(TweenScene, RelativeTweensAddToTheStartValue) {
    tr->SetPosition({1, 1, 1});
    tr->SetLocalScale(Vec3(2));
    DOMove(tr, {1, 2, 3}, 0.5f).SetRelative();
    // The single number is added on all three axes: 2 + (-1) leaves a scale of 1.
    DOScale(tr, -1.0f, 0.5f).SetRelative();
    Frames(30);
    EXPECT_EQ(tr->position(), Vec3(2, 3, 4));
    EXPECT_EQ(tr->localScale(), Vec3(1));

    // A door swinging open by +120 degrees about the up axis, then back.
    tr->SetRotation(Math::Euler(0, 30, 0));
    DORotate(tr, {0, 120, 0}, 0.5f).SetRelative().SetEase(Ease::Linear);
    Frames(30);
    EXPECT_NEAR(Yaw(tr), 150.0f, 1e-3f);
    // Starts from the 150 degrees left by the swing before it, so 150 - 120 brings the door back
    // to 30.
    DORotate(tr, {0, -120, 0}, 0.5f).SetRelative();
    Frames(30);
    EXPECT_NEAR(Yaw(tr), 30.0f, 1e-3f);
}

TEST_F(TweenScene, RelativeJumpEndsAboveTheStart) {
    // A bone popping out of its block: 0.4 up, 2 high, one jump.
    tr->SetPosition({3, 1, -2});
    // The relative end is added to the start, 1 + 0.4 = 1.4 in y, while the power shapes only the
    // arc in between and leaves no trace in the end position.
    Tween t = DOJump(tr, {0, 0.4f, 0}, 2, 1, 0.5f).SetRelative();
    EXPECT_EQ(FramesUntilDone(t), 30);
    ExpectVec(tr->position(), {3, 1.4f, -2});
}

// ---------------------------------------------------------------- easing curves

TEST(Easing, EveryCurveStartsAtZeroAndEndsAtOne) {
    // Walks the enum by number, so the curves must be numbered without gaps from Linear to
    // InOutBounce. A curve placed outside that range would not be tested here.
    for (int i = static_cast<int>(Ease::Linear); i <= static_cast<int>(Ease::InOutBounce); ++i) {
        Ease e = static_cast<Ease>(i);
        SCOPED_TRACE(Easing::Name(e));
        EXPECT_EQ(Easing::Evaluate(e, 0.0f), 0.0f);
        EXPECT_EQ(Easing::Evaluate(e, 1.0f), 1.0f);
        EXPECT_EQ(Easing::Evaluate(e, -3.0f), 0.0f);  // clamped
        EXPECT_EQ(Easing::Evaluate(e, 4.0f), 1.0f);
        // Continuous: no jump bigger than a small step anywhere along the curve.
        float previous = 0;
        for (int k = 1; k <= 1000; ++k) {
            float v = Easing::Evaluate(e, k / 1000.0f);
            // The steepest steps belong to the circular curves, which start or end vertically:
            // OutCirc rises by sqrt(1 - 0.999^2), about 0.045, in its first thousandth. A tighter
            // limit would reject a correct curve.
            EXPECT_LT(std::abs(v - previous), 0.05f) << "at " << k / 1000.0f;
            previous = v;
        }
    }
}

TEST(Easing, KnownValuesOfTheCurves) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // The points are picked where the formulas give simple results. OutSine at 1/3 is sin(30
    // degrees) = 0.5, OutExpo at 0.1 is 1 - 2^-1 = 0.5, and OutCirc at 0.5 is sqrt(0.75).
    // OutBounce first touches the end at 1 / 2.75, where 7.5625 * t * t is 1, and InBounce is its
    // mirror image.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::InOutCubic, 0.5f, 0.5f},
        {Ease::OutSine, 1.0f / 3, 0.5f},
        {Ease::InSine, 2.0f / 3, 0.5f},
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::OutExpo, 0.1f, 0.5f},
        {Ease::InExpo, 0.9f, 0.5f},
        {Ease::InOutExpo, 0.5f, 0.5f},
        {Ease::OutCirc, 0.5f, 0.8660254f},
        {Ease::InCirc, 0.5f, 0.1339746f},
        {Ease::OutBounce, 1.0f / 2.75f, 1.0f},
        {Ease::InBounce, 1 - 1.0f / 2.75f, 0.0f},
        {Ease::InOutBack, 0.5f, 0.5f},
        {Ease::InOutElastic, 0.5f, 0.5f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Easing::Evaluate(c.ease, c.t), c.expected, 1e-5f)
            << Easing::Name(c.ease) << " at " << c.t;
}

TEST(Easing, BackCurvesOvershootAndPullBackByTheDefaultOvershoot) {
    float highest = 0, lowest = 0;
    for (int k = 0; k <= 1000; ++k) {
        highest = std::max(highest, Easing::Evaluate(Ease::OutBack, k / 1000.0f));
        lowest = std::min(lowest, Easing::Evaluate(Ease::InBack, k / 1000.0f));
    }
    // The overshoot 1.70158 is the one that swings 10 % past the end.
    EXPECT_NEAR(highest, 1.1f, 1e-3f);
    EXPECT_NEAR(lowest, -0.1f, 1e-3f);
    // The optional third argument replaces the default overshoot, and a larger one lies higher
    // near the end.
    EXPECT_GT(Easing::Evaluate(Ease::OutBack, 0.9f, 3.0f), Easing::Evaluate(Ease::OutBack, 0.9f));
    // With an overshoot of 0 the squared term drops out and only the cubic 1 + (t - 1)^3 is left.
    EXPECT_EQ(Easing::Evaluate(Ease::OutBack, 0.5f, 0.0f), Easing::Evaluate(Ease::OutCubic, 0.5f));
}

TEST_F(TweenScene, PanelOpeningOvershootsAndClosingPullsBack) {
    // Opening: scale 0 -> 1 with out-back; it grows past 1 and settles.
    tr->SetLocalScale(Vec3(0));
    bool opened = false;
    Tween open = DOScale(tr, 1.0f, 0.5f).SetEase(Ease::OutBack).OnComplete([&] { opened = true; });
    float highest = 0;
    // Steps one frame at a time because the peak lies inside the tween and would not show in the
    // end value.
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        highest = std::max(highest, tr->localScale().x);
    }
    EXPECT_GT(highest, 1.05f);
    EXPECT_TRUE(opened);
    EXPECT_EQ(tr->localScale(), Vec3(1));

    // Closing: 1 -> 0 with in-back; it first grows past 1, then shrinks to 0.
    Tween close = DOScale(tr, 0.0f, 0.5f).SetEase(Ease::InBack);
    highest = 0;
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        highest = std::max(highest, tr->localScale().x);
    }
    EXPECT_GT(highest, 1.05f);
    EXPECT_FALSE(close.IsActive());
    EXPECT_EQ(tr->localScale(), Vec3(0));
    EXPECT_FALSE(open.IsActive());
}

// ---------------------------------------------------------------- kill and complete

TEST_F(TweenScene, KillLeavesTheTargetWhereItIsAndCompleteJumpsToTheEnd) {
    struct Case {
        const char* name;
        std::function<void(Tween&)> stop;
        float expectedX;  // < 0: where it was when stopped
        bool callbackRuns;
    };
    // The lambdas capture nothing, so those that stop by target look the object up by name in the
    // current world. The four completing or Complete cases must reach x = 10 and run the callback
    // once; the plain kills must do neither.
    const Case cases[] = {
        {"kill", [](Tween& t) { t.Kill(); }, -1, false},
        {"kill completing", [](Tween& t) { t.Kill(true); }, 10, true},
        {"complete", [](Tween& t) { t.Complete(); }, 10, true},
        {"kill by target", [](Tween&) { Tweens::Kill(World::Current()->Find("mover")->transform()); }, -1,
         false},
        {"kill by target completing",
         [](Tween&) { Tweens::Kill(World::Current()->Find("mover")->transform(), true); }, 10, true},
        {"kill all", [](Tween&) { Tweens::KillAll(); }, -1, false},
        {"kill all completing", [](Tween&) { Tweens::KillAll(true); }, 10, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tr->SetPosition({0, 0, 0});
        int completed = 0;
        Tween t = DOMoveX(tr, 10, 1.0f).OnComplete([&] { ++completed; });
        Frames(20);
        float stoppedAt = tr->position().x;
        ASSERT_GT(stoppedAt, 0.0f);
        c.stop(t);
        EXPECT_FALSE(t.IsActive());
        EXPECT_EQ(completed, c.callbackRuns ? 1 : 0);
        // Long enough for the 1 s tween to finish if it were still alive, so a stop that did not
        // hold would show up in x or in the count.
        Frames(60);
        EXPECT_EQ(tr->position().x, c.expectedX < 0 ? stoppedAt : c.expectedX);
        EXPECT_EQ(completed, c.callbackRuns ? 1 : 0);
    }
}

TEST_F(TweenScene, CompleteBeforeTheFirstFrameReadsTheStartValue) {
    tr->SetPosition({2, 0, 0});
    bool done = false;
    Tween t = DOMove(tr, {1, 1, 0}, 1.0f).SetRelative().SetDelay(3).OnComplete([&] { done = true; });
    // The tween is still inside its 3 s delay and has not read a start value. Complete has to read
    // it now, skip the delay and add the offset: (2, 0, 0) + (1, 1, 0) = (3, 1, 0).
    t.Complete();
    EXPECT_TRUE(done);
    EXPECT_EQ(tr->position(), Vec3(3, 1, 0));
}

TEST_F(TweenScene, KillByTargetTakesOnlyThatTargetsTweens) {
    GameObject* other = world.CreateObject("other");
    int image = 0;  // stands for a UI element tweened through a getter and setter
    float alpha = 1;
    DOMoveX(tr, 5, 1);
    DOScale(tr, 2.0f, 1);
    Tween kept = DOMoveX(other->transform(), 5, 1);
    // The value of image is not read; its address alone is the key by which Kill finds this tween
    // below.
    Tween fade = Tweens::To([&] { return alpha; }, [&](float a) { alpha = a; }, 0.0f, 1).SetTarget(&image);
    EXPECT_TRUE(tweens.IsTweening(tr));
    // The result is the number of tweens stopped, here the move and the scale, but not the move on
    // the other object.
    EXPECT_EQ(Tweens::Kill(tr), 2);
    EXPECT_FALSE(tweens.IsTweening(tr));
    EXPECT_TRUE(kept.IsActive());
    EXPECT_EQ(Tweens::Kill(&image, true), 1);
    EXPECT_EQ(alpha, 0.0f);
    EXPECT_FALSE(fade.IsActive());
    // A null target matches no tween rather than every tween.
    EXPECT_EQ(Tweens::Kill(nullptr), 0);
}

TEST_F(TweenScene, HandlesOfEndedTweensDoNothing) {
    Tween empty;
    // A default-made handle belongs to no tween. Its setters still return something to chain on
    // but store nothing, so Kill(true) below has no callback to run.
    empty.SetEase(Ease::Linear).SetDelay(1).OnComplete([] { FAIL(); });
    empty.Kill(true);
    EXPECT_FALSE(empty.IsActive());

    bool ran = false;
    Tween t = DOMoveX(tr, 1, 0.1f).OnComplete([&] { ran = true; });
    // 0.1 s is 6 frames, so the tween has just ended when the next one is made.
    Frames(6);
    ASSERT_TRUE(ran);
    // Its record is reused by the next tween; the old handle must not reach it.
    Tween next = DOMoveX(tr, 9, 1.0f);
    t.Kill();
    t.SetDelay(5).OnComplete([] { FAIL(); });
    t.Complete();
    EXPECT_TRUE(next.IsActive());
    EXPECT_FALSE(t.IsActive());
    // Reading through an ended handle gives 0, not the 1 s of the tween that may now hold the same
    // record.
    EXPECT_EQ(t.Duration(), 0.0f);
}

TEST(Tweens, HandlesOutliveTheirWorld) {
    // Declared outside the block so that both handles are still there when the world is destroyed
    // at its closing brace. After that each call on them must be harmless, including the chained
    // AppendInterval and Complete.
    Tween t;
    Sequence s;
    {
        World w;
        GameObject* go = w.CreateObject("x");
        t = DOMoveX(go->transform(), 1, 1);
        s = Tweens::NewSequence();
        EXPECT_TRUE(t.IsActive());
    }
    EXPECT_FALSE(t.IsActive());
    t.Kill(true);
    s.AppendInterval(1).Complete();
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenScene, PauseHoldsTheTweenAndPlayGoesOn) {
    Tween t = DOMoveX(tr, 1, 0.5f);
    Frames(10);
    t.Pause();
    EXPECT_TRUE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());
    float x = tr->position().x;
    Frames(100);
    EXPECT_EQ(tr->position().x, x);
    t.Play();
    // 10 of the 30 frames were played before the pause and the 100 paused ones do not count, so 20
    // are left.
    EXPECT_EQ(FramesUntilDone(t), 20);
}

// ---------------------------------------------------------------- jumps and rotations

TEST_F(TweenScene, JumpRisesByItsPowerAndMovesStraightInXAndZ) {
    struct Case {
        int jumps;
        float power;
        Ease ease;
    };
    const Case cases[] = {{1, 10, Ease::Linear}, {1, 2, Tweens::DEFAULT_EASE}, {3, 1.5f, Ease::Linear}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.jumps << " jumps of " << c.power);
        // Start and end have the same height, so the peak can be measured as from.y plus the
        // power.
        Vec3 from(1, 2, 3), to(7, 2, -5);
        tr->SetPosition(from);
        Tween t = DOJump(tr, to, c.power, c.jumps, 1.0f).SetEase(c.ease);
        float peak = -1e9f;
        int landings = 0;
        float previousY = from.y;
        bool rising = true;
        while (t.IsActive()) {
            Frames(1);
            Vec3 p = tr->position();
            // x and z stay on the line from start to end
            float along = (p.x - from.x) / (to.x - from.x);
            // The fraction is taken from x and not from time, so this holds for every ease in the
            // table.
            EXPECT_NEAR(p.z, from.z + (to.z - from.z) * along, 1e-4f);
            peak = std::max(peak, p.y);
            if (rising && p.y < previousY) rising = false;
            // A rise after a fall means the object has touched down and jumped again. The final
            // landing has no rise after it, so 3 jumps count 2 landings.
            if (!rising && p.y > previousY) {
                ++landings;
                rising = true;
            }
            previousY = p.y;
        }
        // The frames need not hit the top of the arc exactly, hence the margin of 1 % of the
        // power.
        EXPECT_NEAR(peak, from.y + c.power, c.power * 0.01f);
        EXPECT_EQ(landings, c.jumps - 1);  // landings between jumps
        ExpectVec(tr->position(), to);
    }
}

TEST_F(TweenScene, LinearJumpIsLinearInXAndZ) {
    tr->SetPosition({0, 0, 0});
    DOJump(tr, {6, 0, 3}, 10, 1, 1.0f).SetEase(Ease::Linear);
    Frames(20);
    // 20 of 60 frames is one third of the way: 6 / 3 = 2 in x and 3 / 3 = 1 in z.
    EXPECT_NEAR(tr->position().x, 2.0f, 1e-4f);
    EXPECT_NEAR(tr->position().z, 1.0f, 1e-4f);
}

TEST_F(TweenScene, RotationTakesTheShortestWayToItsEulerAngles) {
    tr->SetRotation(Math::Euler(0, 350, 0));
    DORotate(tr, {0, 10, 0}, 0.5f).SetEase(Ease::Linear);
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        float yaw = Yaw(tr);
        // Yaw reports the start of 350 as -10, so the short way runs from -10 to 10. The long way
        // would leave this range within the first few frames. The extra 0.001 is for rounding.
        EXPECT_TRUE(yaw >= -10.001f && yaw <= 10.001f) << yaw;  // through 0, not through 180
    }
    EXPECT_NEAR(Yaw(tr), 10.0f, 1e-3f);

    // Local rotation under a turned parent.
    GameObject* parent = world.CreateObject("parent");
    parent->transform()->SetRotation(Math::Euler(0, 90, 0));
    tr->SetParent(parent->transform(), false);
    tr->SetLocalRotation(Math::Identity());
    DOLocalRotate(tr, {0, 45, 0}, 0.5f);
    Frames(30);
    EXPECT_LT(Math::Angle(tr->localRotation(), Math::Euler(0, 45, 0)), 1e-2f);
    // The parent's yaw adds to the local one: 90 + 45 = 135.
    EXPECT_LT(Math::Angle(tr->rotation(), Math::Euler(0, 135, 0)), 1e-2f);
}

TEST_F(TweenScene, LookAtTurnsToFaceThePoint) {
    tr->SetPosition({1, 0, 1});
    // The point lies straight along -z from (1, 0, 1), so the object must end up facing (0, 0,
    // -1). 0.2 s is 12 frames.
    Tween t = DOLookAt(tr, {1, 0, -9}, 0.2f);
    EXPECT_EQ(FramesUntilDone(t), 12);
    ExpectVec(tr->forward(), {0, 0, -1});
}

TEST_F(TweenScene, LocalMovesFollowTheParent) {
    GameObject* parent = world.CreateObject("parent");
    parent->transform()->SetPosition({10, 0, 0});
    tr->SetParent(parent->transform(), false);
    tr->SetLocalPosition({0, 0, 0});
    DOLocalMove(tr, {0, 2, 0}, 0.5f);
    // Both tweens run over the same 30 frames. The child keeps its exact local value while its
    // world position is the sum (10, 0, 4) + (0, 2, 0).
    DOMoveZ(parent->transform(), 4, 0.5f);
    Frames(30);
    EXPECT_EQ(tr->localPosition(), Vec3(0, 2, 0));
    ExpectVec(tr->position(), {10, 2, 4});
}

// ---------------------------------------------------------------- callbacks

TEST_F(TweenScene, UpdatesComeEveryFrameAndCompletionLast) {
    std::vector<std::string> calls;
    float value = 0;
    Tweens::To([&] { return value; },
               [&](float v) {
                   value = v;
                   calls.push_back("set");
               },
               1.0f, 3 * DT)
        .OnUpdate([&] { calls.push_back("update"); })
        .OnComplete([&] { calls.push_back("complete"); });
    // The tween lasts 3 frames; the other 2 show that nothing is called after completion.
    // Completion follows the last update and does not replace it.
    Frames(5);
    EXPECT_EQ(calls,
              (std::vector<std::string>{"set", "update", "set", "update", "set", "update", "complete"}));
}

TEST_F(TweenScene, TweensRunInTheOrderTheyWereMade) {
    std::vector<int> order;
    for (int i = 0; i < 4; ++i)
        DOMoveX(tr, static_cast<float>(i), 0.1f).OnComplete([&order, i] { order.push_back(i); });
    // All four end in this sixth frame and write the same x, so both the order of the callbacks
    // and the last writer can be seen.
    Frames(6);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(tr->position().x, 3.0f);  // the last one made wins a shared value
}

TEST_F(TweenScene, ACompletionCanChainTheNextTweenWithoutLosingAFrame) {
    // Chained through callbacks: 0.5 s up, then 0.5 s across, 60 frames in all.
    int frames = 0;
    bool done = false;
    // The second tween is made in frame 30 and first advances in frame 31, so it ends in frame 60.
    // Advancing it in frame 30 as well would finish a frame early, and a late start would take 61.
    DOMoveY(tr, 1, 0.5f).OnComplete([&] { DOMoveX(tr, 1, 0.5f).OnComplete([&] { done = true; }); });
    while (!done && frames < 200) {
        Frames(1);
        ++frames;
    }
    EXPECT_EQ(frames, 60);
    EXPECT_EQ(tr->position(), Vec3(1, 1, 0));
}

TEST_F(TweenScene, CallbacksMayKillAnyTweenIncludingTheirOwn) {
    float a = 0, b = 0;
    // The handles are declared before the tweens so that the callbacks can capture them by
    // reference; by the time a callback runs in Step, they have been assigned.
    Tween ta, tb;
    ta = Tweens::To([&] { return a; }, [&](float v) { a = v; }, 1.0f, 1.0f).OnUpdate([&] {
        if (a > 0.5f) ta.Kill();  // kills itself while running
    });
    tb = Tweens::To([&] { return b; }, [&](float v) { b = v; }, 1.0f, 1.0f).OnUpdate([&] {
        tb.Kill(true);  // completes itself: no recursion, one completion
    });
    int completions = 0;
    // Runs inside tb's own Kill(true). The Complete call must find tb already ended, otherwise the
    // completion would start itself again.
    tb.OnComplete([&] {
        ++completions;
        tb.Complete();
        // After its first frame a is only about 0.03, so ta is still active here, and completing
        // it takes a to 1.
        ta.Kill(true);  // and completes another one from its completion
    });
    Frames(2);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(b, 1.0f);
    EXPECT_EQ(a, 1.0f);
    EXPECT_FALSE(ta.IsActive());

    // A setter that kills its own tween: no update or completion follows.
    Tween self;
    int after = 0;
    // A duration of 0 still calls the setter in the first frame. The tween is gone when the setter
    // returns, so the step has to check that before it goes on to the update and the completion.
    self = Tweens::To([] { return 0.0f; }, [&](float) { self.Kill(); }, 1.0f, 0.0f)
               .OnUpdate([&] { ++after; })
               .OnComplete([&] { ++after; });
    Frames(1);
    EXPECT_EQ(after, 0);
    EXPECT_FALSE(self.IsActive());

    // A completion that kills every tween of its target, then starts a fresh one on it.
    Tween fresh;
    DOMoveX(tr, 5, 0.1f).OnComplete([&] {
        // This stops the scale tween in the middle of the same frame's run. The tween made on the
        // next line must survive, because it did not exist when the kill was made.
        Tweens::Kill(tr);
        fresh = DOMoveX(tr, -5, 0.1f);
    });
    DOScale(tr, 2.0f, 1.0f);
    Frames(6);
    EXPECT_TRUE(fresh.IsActive());
    EXPECT_FALSE(tweens.IsTweening(nullptr));
    // The fresh tween also lasts 6 frames, and the exact -5 shows that it lost none of them.
    Frames(6);
    EXPECT_EQ(tr->position().x, -5.0f);
    EXPECT_LT(tr->localScale().x, 2.0f);  // the scale was killed on the way
}

namespace {
// Starts a tween in Update or LateUpdate of its first frame and records the value seen then.
struct Starter : Component {
    bool late = false;
    float value = 0;
    // -1 stands for not yet recorded; it cannot be mistaken for a tween value, as those run from 0
    // to 1.
    float seenAtLateUpdate = -1;
    bool made = false;
    void Make() {
        made = true;
        Tweens::To([this] { return value; }, [this](float v) { value = v; }, 1.0f, 0.5f)
            .SetEase(Ease::Linear);
    }
    void Update() override {
        if (!late && !made) Make();
    }
    void LateUpdate() override {
        // Comes before Make so that a tween made in this LateUpdate is not recorded in the frame
        // that made it, before it has moved.
        if (seenAtLateUpdate < 0 && made) seenAtLateUpdate = value;
        if (late && !made) Make();
    }
};
}  // namespace

TEST(Tweens, ATweenMadeInUpdateAdvancesThatFrameAndOneMadeInLateUpdateTheNext) {
    for (bool late : {false, true}) {
        SCOPED_TRACE(late ? "late update" : "update");
        World w;
        auto* s = w.CreateObject("starter")->AddComponent<Starter>();
        s->late = late;
        w.Step(DT);  // Start, and the tween is made
        // Counts the frames in which the tween has advanced. One made in Update has already moved
        // during the first Step and starts at 1; one made in LateUpdate starts at 0. Both then
        // need 30 in all.
        int frames = late ? 0 : 1;
        if (!late) {
            // One of 30 linear frames is already visible in LateUpdate, which shows that tweens
            // advance after Update and before LateUpdate.
            EXPECT_NEAR(s->seenAtLateUpdate, 1.0f / 30, 1e-6f);
        }
        while (s->value < 1.0f && frames < 100) {
            w.Step(DT);
            ++frames;
        }
        EXPECT_EQ(frames, 30);
    }
}

// ---------------------------------------------------------------- loops

TEST_F(TweenScene, LoopsRestartOrComeBack) {
    std::vector<float> ends;
    tr->SetPosition({0, 0, 0});
    // The duration is that of one loop: 30 frames forward and 30 back, so the tween ends at its
    // start value of 0.
    Tween yoyo = DOMoveX(tr, 2, 0.5f).SetLoops(2, LoopType::Yoyo).SetEase(Ease::Linear);
    Frames(30);
    EXPECT_NEAR(tr->position().x, 2.0f, 1e-4f);
    Frames(15);
    EXPECT_NEAR(tr->position().x, 1.0f, 1e-4f);
    Frames(15);
    EXPECT_FALSE(yoyo.IsActive());
    EXPECT_EQ(tr->position().x, 0.0f);

    int completions = 0;
    // Without a loop type each loop starts again from 0, so the last one ends at 2. Frame 45 is
    // half way through the second loop, at x = 1, and OnComplete runs once after all three, not
    // once per loop.
    Tween restart = DOMoveX(tr, 2, 0.5f).SetLoops(3).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
    Frames(45);
    EXPECT_NEAR(tr->position().x, 1.0f, 1e-4f);
    EXPECT_EQ(FramesUntilDone(restart), 45);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(tr->position().x, 2.0f);

    // For ever, until completed: it ends at the end of the loop it is in.
    Tween forever = DOMoveX(tr, 4, 0.5f).SetLoops(-1, LoopType::Yoyo);
    // 370 / 30 leaves 12 loops done and the 13th under way. Odd loops run from 2 to 4 and even
    // ones come back, so completing in this one gives 4.
    Frames(370);
    EXPECT_TRUE(forever.IsActive());
    forever.Complete();
    EXPECT_EQ(tr->position().x, 4.0f);  // loop 13 of them goes forwards
}

// ---------------------------------------------------------------- sequences

TEST_F(TweenScene, SequenceLaysItsStepsOnOneTimeline) {
    std::vector<std::string> events;
    auto mark = [&](const std::string& what) {
        // The name is captured by value because the parameter is gone when the callback runs. The
        // fixture's world starts at frame 0, so the recorded numbers are also frames of the
        // sequence.
        return [&events, what, this] { events.push_back(what + "@" + std::to_string(world.frameCount())); };
    };
    GameObject* other = world.CreateObject("other");
    Sequence s = Tweens::NewSequence();
    // In seconds: a runs 0 to 0.5, b 0.5 to 0.75, and c joins at b's start and runs to 1.0. The
    // interval follows the latest end, c's and not b's, and reaches 1.25, where the callback sits.
    // The inserted steps use absolute times, so d runs 0.1 to 0.2. Multiplied by 60 these are the
    // frames expected below.
    s.Append(DOMoveX(tr, 1, 0.5f).OnComplete(mark("a")))
        .Append(DOMoveY(tr, 1, 0.25f).OnComplete(mark("b")))
        .Join(DOScale(other->transform(), 2.0f, 0.5f).OnComplete(mark("c")))
        .AppendInterval(0.25f)
        .AppendCallback(mark("callback"))
        .Insert(0.1f, DOMoveZ(other->transform(), 3, 0.1f).OnComplete(mark("d")))
        .InsertCallback(0.75f, mark("inserted"));
    s.OnComplete(mark("sequence"));
    EXPECT_EQ(s.Duration(), 1.25f);
    Frames(29);
    EXPECT_EQ(tr->position().y, 0.0f);  // b has not started
    Frames(100);
    EXPECT_EQ(events, (std::vector<std::string>{"d@12", "a@30", "b@45", "inserted@45", "c@60", "callback@75",
                                                "sequence@75"}));
    EXPECT_EQ(tr->position(), Vec3(1, 1, 0));
    EXPECT_EQ(other->transform()->position(), Vec3(0, 0, 3));
    EXPECT_EQ(other->transform()->localScale(), Vec3(2));
}

TEST_F(TweenScene, RelativeStepsOfASequenceFollowEachOther) {
    // A shake: left a quarter, right a half, left a quarter, ending where it began.
    tr->SetPosition({3, 0, 0});
    std::vector<float> xs;
    Sequence s = Tweens::NewSequence();
    // Each step reads its start when its turn comes and not when it is appended: 3 goes to 2.75,
    // then 3.25, then back to 3. The steps take 3, 6 and 3 frames.
    s.Append(DOMoveX(tr, -0.25f, 0.05f).SetRelative())
        .Append(DOMoveX(tr, 0.5f, 0.1f).SetRelative())
        .Append(DOMoveX(tr, -0.25f, 0.05f).SetRelative())
        .OnUpdate([&] { xs.push_back(tr->position().x); });
    EXPECT_EQ(FramesUntilDone(s), 12);
    EXPECT_NEAR(*std::min_element(xs.begin(), xs.end()), 2.75f, 1e-5f);
    EXPECT_NEAR(*std::max_element(xs.begin(), xs.end()), 3.25f, 1e-5f);
    EXPECT_NEAR(tr->position().x, 3.0f, 1e-5f);
}

TEST_F(TweenScene, PrependingMovesEverythingLater) {
    float x = 0;
    Sequence s = Tweens::NewSequence();
    // Each prepend goes to the front and shifts what is already there. The interval moves the x
    // move to 0.25 s, then the 0.5 s tween moves both again, which gives the value tween at 0 to
    // 0.5, the gap to 0.75 and the move to 1.0.
    s.Append(DOMoveX(tr, 1, 0.25f))
        .PrependInterval(0.25f)
        .Prepend(Tweens::To([&] { return x; }, [&](float v) { x = v; }, 5, 0.5f));
    EXPECT_EQ(s.Duration(), 1.0f);
    Frames(30);
    EXPECT_EQ(x, 5.0f);
    EXPECT_EQ(tr->position().x, 0.0f);
    Frames(15);
    // Frame 45 is 0.75 s, exactly where the move begins, so x has not changed yet.
    EXPECT_NEAR(tr->position().x, 0.0f, 1e-5f);
    EXPECT_EQ(FramesUntilDone(s), 15);
    EXPECT_EQ(tr->position().x, 1.0f);
}

TEST_F(TweenScene, KillingOrCompletingASequence) {
    for (bool complete : {false, true}) {
        SCOPED_TRACE(complete ? "complete" : "kill");
        tr->SetPosition({0, 0, 0});
        int calls = 0;
        Tween a = DOMoveX(tr, 1, 0.5f);
        Tween b = DOMoveY(tr, 1, 0.5f).OnComplete([&] { ++calls; });
        Sequence s = Tweens::NewSequence();
        s.Append(a).Append(b).AppendCallback([&] { ++calls; }).OnComplete([&] { ++calls; });
        // Only a is under way by now; b would start in frame 30. A plain kill therefore leaves y
        // at 0, while completing has to play b to its end too.
        Frames(10);
        s.Kill(complete);
        EXPECT_FALSE(s.IsActive());
        EXPECT_FALSE(a.IsActive());
        EXPECT_FALSE(b.IsActive());
        // The three calls are b's completion, the appended callback and the completion of the
        // sequence itself.
        EXPECT_EQ(calls, complete ? 3 : 0);
        EXPECT_EQ(tr->position().y, complete ? 1.0f : 0.0f);
        Frames(60);
        EXPECT_EQ(calls, complete ? 3 : 0);
    }
}

TEST_F(TweenScene, SequencesLoopAndNest) {
    int callbacks = 0;
    Sequence inner = Tweens::NewSequence();
    inner.Append(DOMoveX(tr, 1, 0.25f).SetEase(Ease::Linear)).AppendCallback([&] { ++callbacks; });
    Sequence outer = Tweens::NewSequence();
    // One loop is the inner 0.25 s plus 0.25 s, so two loops take 60 frames. The inner sequence
    // plays again each time, with its callback.
    outer.Append(inner).Append(DOMoveX(tr, 3, 0.25f).SetEase(Ease::Linear)).SetLoops(2);
    EXPECT_EQ(FramesUntilDone(outer), 60);
    EXPECT_EQ(callbacks, 2);  // once per loop
    EXPECT_EQ(tr->position().x, 3.0f);

    // The restart puts the tweens back at their starts.
    tr->SetPosition({0, 0, 0});
    Sequence again = Tweens::NewSequence();
    again.Append(DOMoveX(tr, 2, 0.5f).SetEase(Ease::Linear)).SetLoops(2);
    Frames(36);
    // 36 frames are one whole loop and 6 of the 30 frames of the second, which starts again from
    // 0: 2 * 6 / 30 = 0.4.
    EXPECT_NEAR(tr->position().x, 0.4f, 1e-4f);
}

TEST_F(TweenScene, SequenceRefusesWhatItCannotLayOut) {
    LogCapture log;
    Sequence s = Tweens::NewSequence();
    // Its duration is not known until it starts, so the sequence has no length to lay out. It
    // refuses the tween with a warning and leaves it running by itself.
    Tween speed = DOMoveX(tr, 10, 20).SetSpeedBased();
    s.Append(speed);
    EXPECT_TRUE(log.Contains("speed-based"));
    EXPECT_EQ(s.Duration(), 0.0f);
    // A sequence cannot contain itself. The refusal shows in the duration below, which is a's 0.5
    // s and nothing more.
    s.Append(s);
    Sequence other = Tweens::NewSequence();
    Tween a = DOMoveY(tr, 1, 0.5f);
    s.Append(a);
    other.Append(a);  // already in s
    EXPECT_EQ(other.Duration(), 0.0f);
    EXPECT_EQ(s.Duration(), 0.5f);
    EXPECT_EQ(FramesUntilDone(speed), 30);  // plays on its own, 0.5 s at 20 units per second
    // s held only a, whose 0.5 s passed in the same 30 frames as the speed-based tween.
    EXPECT_FALSE(s.IsActive());
}

// ---------------------------------------------------------------- destroyed targets

TEST_F(TweenScene, DestroyingTheObjectKillsItsTweensWithoutCallbacks) {
    GameObject* child = world.CreateObject("child", tr);
    GameObject* ui = world.CreateObject("panel");
    float fill = 0;
    float* fillOfPanel = &fill;  // stands for a field of a UI element on the panel
    int calls = 0;
    Tween move = DOMoveX(tr, 4, 1).OnComplete([&] { ++calls; });
    Tween childScale = DOScale(child->transform(), 3.0f, 1).OnUpdate([&] { ++calls; });
    Tween fillTween = Tweens::To([=] { return *fillOfPanel; }, [=](float v) { *fillOfPanel = v; }, 1.0f, 1)
                          .SetLink(ui)
                          .OnComplete([&] { ++calls; });
    Sequence s = Tweens::NewSequence();
    Tween inSequence = DOMoveY(child->transform(), 1, 0.5f);
    s.Append(inSequence).Append(DOMoveZ(world.CreateObject("survivor")->transform(), 1, 0.5f));
    Frames(10);
    // The child's OnUpdate has been counting for 10 frames, so the count starts again here.
    calls = 0;
    float fillBefore = fill;
    world.Destroy(go);  // takes the child with it
    world.Destroy(ui);
    Frames(1);  // destruction happens at the end of this frame
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(childScale.IsActive());
    EXPECT_FALSE(fillTween.IsActive());
    EXPECT_FALSE(inSequence.IsActive());
    EXPECT_TRUE(s.IsActive());  // the sequence goes on without it
    int callsAtDestroy = calls;
    // Taken again after the frame, because the tweens may still move once before the objects go at
    // its end. From here on nothing may change.
    fillBefore = fill;
    Frames(120);
    EXPECT_EQ(calls, callsAtDestroy);
    EXPECT_EQ(fill, fillBefore);
    // The lost first step keeps its place on the timeline, and the survivor's move still plays
    // through to its end.
    EXPECT_EQ(world.Find("survivor")->transform()->position().z, 1.0f);
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(tweens.activeTweens(), 0);
}

// ---------------------------------------------------------------- capacity

TEST_F(TweenScene, GoingPastTheCapacityGrowsThePoolsWithOneWarning) {
    Tweens::SetCapacity(500, 50);
    EXPECT_EQ(tweens.tweenCapacity(), 500);
    EXPECT_EQ(tweens.sequenceCapacity(), 50);
    LogCapture log;
    std::vector<Tween> made;
    for (int i = 0; i < 500; ++i) made.push_back(DOMoveX(tr, 1, 1));
    for (int i = 0; i < 50; ++i) Tweens::NewSequence();
    // Filling the pools exactly to their capacity logs nothing. The sequences count although their
    // handles are dropped at once.
    EXPECT_EQ(log.lines().size(), 0u);
    for (int i = 0; i < 300; ++i) made.push_back(DOMoveX(tr, 1, 1));
    for (int i = 0; i < 10; ++i) Tweens::NewSequence();
    // The 501st tween and the 51st sequence each double their pool, to 1000 and 100. The rest fit
    // without growing again, so there is one line for each pool.
    EXPECT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.Count("more than 500 tweens"), 1);
    EXPECT_EQ(log.Count("more than 50 sequences"), 1);
    EXPECT_EQ(tweens.tweenCapacity(), 1000);
    EXPECT_EQ(tweens.sequenceCapacity(), 100);
    EXPECT_EQ(tweens.activeTweens(), 800);
    // Handles made before the growth must still reach their tweens after it.
    for (const Tween& t : made) EXPECT_TRUE(t.IsActive());
    Frames(60);
    EXPECT_EQ(tweens.activeTweens(), 0);
    EXPECT_EQ(tweens.activeSequences(), 0);
}
