#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/core/Component.h"

namespace bf {

// A small state machine of clips driven by trigger names.
// - Each state plays one clip; the first state added is the default one.
// - A trigger stays set until a transition consumes it or it is reset, so a trigger that no
//   transition takes from the current state waits for a state that has one.
// - Transitions are tried in the order they were added, at most one per frame, in the engine's
//   animation phase; a transition from the empty state name starts from any state.
// - A clip that does not loop holds its last pose at its end, or moves on to its exit state.
// - A pose is a function of the clip time: it is applied as a state begins and whenever the
//   time moves, but not again while it cannot change (a still clip, a clip held at its end).
// - Activating the object starts the default state again (triggers are kept).
class Animator : public Component {
  public:
    float speed = 1;

    void AddState(AnimationClip clip);
    void SetDefaultState(std::string_view state);
    // `from` empty: from any state. A transition into the state already playing only restarts
    // it with `canTransitionToSelf`; otherwise it consumes the trigger and changes nothing.
    void AddTransition(std::string trigger, std::string to, std::string from = {},
                       bool canTransitionToSelf = false);
    // When the clip of `from` reaches its end, `to` starts.
    void AddExitTransition(std::string from, std::string to);

    void SetTrigger(std::string_view trigger);
    void ResetTrigger(std::string_view trigger);
    bool IsTriggerSet(std::string_view trigger) const;

    // Jumps to a state at once (no trigger needed).
    void Play(std::string_view state, float time = 0);

    bool HasState(std::string_view state) const;
    const std::string& currentState() const;
    float stateTime() const { return resting_ ? RestingTime() : time_; }
    // Time in the current clip divided by its length (loops count up past 1).
    float normalizedTime() const;

    // Advances the machine by dt seconds (scaled by `speed`); the engine calls it every frame.
    void Tick(float dt);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    struct Transition {
        std::string trigger;
        std::string from;
        std::string to;
        bool canTransitionToSelf = false;
    };
    struct Exit {
        std::string from;
        std::string to;
    };
    static const std::vector<Transition> NO_TRANSITIONS;

    friend class AnimationSystem;
    int FindState(std::string_view name) const;
    // A still loop with nothing to raise and no trigger set rests: the animation step passes it
    // by, and its clock is worked out from the step's clock when it is read or woken.
    float RestingTime() const;
    void Wake();
    void Enter(int state, float time);
    void ApplyPose();
    void RaiseEvents(float from, float to, bool includeFrom);
    void Raise(const std::string& name);

    std::vector<AnimationClip> states_;
    std::vector<Transition> transitions_;
    std::vector<Exit> exits_;
    std::vector<std::string> triggers_;  // set and not yet consumed
    int default_ = -1;
    int current_ = -1;
    float time_ = 0;
    bool entered_ = false;  // the current state began this frame and has not raised its events yet
    bool registered_ = false;
    bool resting_ = false;
    float restTime_ = 0;     // the clip time when it began to rest
    double restClock_ = 0;   // the animation step's clock then
};

}  // namespace bf
