#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/World.h"

using namespace bf;

namespace {
constexpr float DT = 1.0f / 60;

struct EventLog : Component {
    std::vector<std::string> events;
    void OnAnimationEvent(std::string_view name) override { events.emplace_back(name); }
};

// A block-like machine: "Whole" at rest, "Break" (0.5 s, event at its end) on a trigger.
struct Rig {
    World w;
    GameObject* go = w.CreateObject("rig");
    EventLog* log = go->AddComponent<EventLog>();
    Animator* anim = go->AddComponent<Animator>();
    float lastBreakPose = -1;
    Rig() {
        anim->AddState(AnimationClip("Whole", 0));
        anim->AddState(AnimationClip("Break", 0.5f).AddEndEvent("BreakDone").SetPose([this](float t) {
            lastBreakPose = t;
        }));
        anim->AddTransition("DirtBreak", "Break");
        anim->AddTransition("DirtReset", "Whole");
    }
};
}  // namespace

TEST(Animator, TriggerPlaysClipRaisesEndEventOnceAndHoldsLastPose) {
    Rig r;
    EXPECT_EQ(r.anim->currentState(), "Whole");
    r.anim->SetTrigger("DirtBreak");
    r.w.Step(DT);
    EXPECT_EQ(r.anim->currentState(), "Break");
    EXPECT_FALSE(r.anim->IsTriggerSet("DirtBreak"));
    EXPECT_NEAR(r.lastBreakPose, DT, 1e-6);

    r.w.Run(0.45f);
    EXPECT_TRUE(r.log->events.empty());
    r.w.Run(1.0f);
    EXPECT_EQ(r.log->events, std::vector<std::string>{"BreakDone"});
    EXPECT_FLOAT_EQ(r.lastBreakPose, 0.5f);
    EXPECT_FLOAT_EQ(r.anim->normalizedTime(), 1.0f);

    r.anim->SetTrigger("DirtReset");
    r.w.Step(DT);
    EXPECT_EQ(r.anim->currentState(), "Whole");
}

TEST(Animator, UnconsumedTriggerWaitsUntilResetOrTaken) {
    Rig r;
    r.anim->AddTransition("Swing", "Break", "Whole");  // only from Whole
    r.anim->Play("Break");
    r.anim->SetTrigger("Swing");
    r.w.Step(DT);
    EXPECT_TRUE(r.anim->IsTriggerSet("Swing"));  // no way out of Break on it

    r.anim->ResetTrigger("Swing");
    r.anim->SetTrigger("DirtReset");
    r.w.Step(DT);
    r.w.Step(DT);
    EXPECT_EQ(r.anim->currentState(), "Whole");  // a reset trigger does not come back

    r.anim->Play("Break");
    r.anim->SetTrigger("Swing");
    r.anim->SetTrigger("DirtReset");
    r.w.Step(DT);  // DirtReset takes it to Whole; Swing is still set...
    EXPECT_EQ(r.anim->currentState(), "Whole");
    r.w.Step(DT);  // ...and fires from there on the next frame
    EXPECT_EQ(r.anim->currentState(), "Break");
}

TEST(Animator, SelfTransitionRestartsOnlyWhenAllowed) {
    struct Case {
        bool toSelf;
        float expectedTime;
    };
    for (Case c : {Case{false, 0.3f + DT}, Case{true, DT}}) {
        World w;
        auto* anim = w.CreateObject("m")->AddComponent<Animator>();
        anim->AddState(AnimationClip("Climb", 1.0f, true));
        anim->AddTransition("Climb", "Climb", {}, c.toSelf);
        anim->Play("Climb", 0.3f);
        anim->SetTrigger("Climb");
        w.Step(DT);
        EXPECT_NEAR(anim->stateTime(), c.expectedTime, 1e-5) << "toSelf " << c.toSelf;
        EXPECT_FALSE(anim->IsTriggerSet("Climb"));
    }
}

TEST(Animator, LoopingClipRaisesItsEventEveryLoopAndExitStateFollowsAClip) {
    World w;
    auto* go = w.CreateObject("m");
    auto* log = go->AddComponent<EventLog>();
    auto* anim = go->AddComponent<Animator>();
    anim->AddState(AnimationClip("Run", 0.25f, true).AddEvent(0.1f, "Step"));
    anim->AddState(AnimationClip("Mining", 0.5f).AddEndEvent("EndMining"));
    anim->AddState(AnimationClip("Idle", 1.0f, true));
    anim->AddTransition("Mining", "Mining");
    anim->AddExitTransition("Mining", "Idle");
    w.Run(1.0f);
    EXPECT_EQ(log->events.size(), 4u);

    log->events.clear();
    anim->SetTrigger("Mining");
    w.Run(0.6f);
    EXPECT_EQ(log->events, std::vector<std::string>{"EndMining"});
    EXPECT_EQ(anim->currentState(), "Idle");
}

TEST(Animator, ReactivationStartsTheDefaultStateAgain) {
    Rig r;
    r.anim->SetTrigger("DirtBreak");
    r.w.Step(DT);
    r.go->SetActive(false);
    r.w.Run(1.0f);
    EXPECT_TRUE(r.log->events.empty());  // an inactive animator does not run
    r.go->SetActive(true);
    EXPECT_EQ(r.anim->currentState(), "Whole");
    r.w.Run(1.0f);
    EXPECT_TRUE(r.log->events.empty());
}

// An animation event that turns other animators off and on mid-step: the one switched off is
// not stepped again, the one switched on waits for the next frame.
TEST(Animator, AnimatorsSwitchedByAnEventMidStepWaitOrStop) {
    struct Switcher : Component {
        Animator* off = nullptr;
        Animator* on = nullptr;
        void OnAnimationEvent(std::string_view) override {
            off->SetEnabled(false);
            on->SetEnabled(true);
        }
    };
    World w;
    auto makeAnimator = [&w](const char* name, float* pose) {
        auto* a = w.CreateObject(name)->AddComponent<Animator>();
        a->AddState(AnimationClip("Run", 1.0f, true).SetPose([pose](float t) { *pose = t; }));
        return a;
    };
    GameObject* first = w.CreateObject("first");
    auto* switcher = first->AddComponent<Switcher>();
    auto* anim = first->AddComponent<Animator>();
    anim->AddState(AnimationClip("Once", 0).AddEndEvent("Switch"));
    float offPose = -1, onPose = -1;
    switcher->off = makeAnimator("off", &offPose);
    switcher->on = makeAnimator("on", &onPose);
    switcher->on->SetEnabled(false);
    onPose = -1;
    offPose = -1;
    w.Step(DT);
    EXPECT_EQ(offPose, -1.0f);      // switched off before its turn
    EXPECT_FLOAT_EQ(onPose, 0.0f);  // switched on: its default state entered, not yet stepped
    w.Step(DT);
    EXPECT_NEAR(onPose, DT, 1e-6);
    EXPECT_EQ(offPose, -1.0f);
}

TEST(Animator, APoseThatCannotChangeIsNotAppliedAgain) {
    World w;
    GameObject* go = w.CreateObject("block");
    auto* anim = go->AddComponent<Animator>();
    int wholePoses = 0;
    std::vector<float> breakPoses;
    // A block standing whole (the same pose throughout its loop), and a crumble that holds its
    // last pose.
    anim->AddState(AnimationClip("Whole", 1.0f, true).SetStillPose([&] { ++wholePoses; }));
    anim->AddState(AnimationClip("Break", 0.5f).SetPose([&](float t) { breakPoses.push_back(t); }));
    anim->AddTransition("DirtBreak", "Break");
    anim->AddTransition("DirtIdle", "Whole", {}, true);
    w.Run(2.5f);               // two and a half loops
    EXPECT_EQ(wholePoses, 1);  // applied on the first frame it plays, no more
    EXPECT_GT(anim->stateTime(), 0.0f);

    // Entered again through a trigger: applied again, once.
    anim->SetTrigger("DirtIdle");
    w.Run(1.0f);
    EXPECT_EQ(wholePoses, 2);
    anim->Play("Whole");
    EXPECT_EQ(wholePoses, 3);

    // The crumble moves every frame until its end, then holds the pose it reached.
    anim->SetTrigger("DirtBreak");
    w.Run(1.0f);
    ASSERT_FALSE(breakPoses.empty());
    EXPECT_FLOAT_EQ(breakPoses.back(), 0.5f);
    const size_t atEnd = breakPoses.size();
    EXPECT_GE(atEnd, 30u);
    w.Run(1.0f);
    EXPECT_EQ(breakPoses.size(), atEnd);
    for (size_t i = 1; i < breakPoses.size(); ++i) EXPECT_GT(breakPoses[i], breakPoses[i - 1]);
}

TEST(Animator, AStandingBlocksClockRunsOnWhileNothingMovesItAndATriggerStillTakesIt) {
    World w;
    GameObject* go = w.CreateObject("block");
    auto* anim = go->AddComponent<Animator>();
    float breakPose = -1;
    anim->AddState(AnimationClip("Whole", 1.0f, true).SetStillPose([] {}));
    anim->AddState(AnimationClip("Break", 0.5f).SetPose([&](float t) { breakPose = t; }));
    anim->AddTransition("DirtBreak", "Break");
    w.Run(2.5f);  // two and a half loops of standing whole
    EXPECT_NEAR(anim->stateTime(), 0.5f, 1e-3);
    EXPECT_NEAR(anim->normalizedTime(), 0.5f, 1e-3);
    w.Run(0.25f);
    EXPECT_NEAR(anim->stateTime(), 0.75f, 1e-3);

    // Switched off, its clock stops; switched on, it starts its default state again.
    anim->SetEnabled(false);
    w.Run(0.5f);
    EXPECT_NEAR(anim->stateTime(), 0.75f, 1e-3);
    anim->SetEnabled(true);
    w.Run(0.1f);
    EXPECT_NEAR(anim->stateTime(), 0.1f, 1e-3);

    // Hit: the next frame plays the crumble from its start.
    anim->SetTrigger("DirtBreak");
    w.Step(DT);
    EXPECT_EQ(anim->currentState(), "Break");
    EXPECT_NEAR(breakPose, DT, 1e-6);
}
