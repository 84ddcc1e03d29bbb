/*
 * Runs a trigger-driven state machine over animation clips. States are looked up by name when
 * needed, and Tick works in a fixed order: at most one transition, then the clock, the events
 * passed, the pose, and last an exit. Enter only records the new state; Play, OnEnable and exits
 * also apply its pose at once, while its events wait for the next Tick. A resting animator is
 * skipped by the animation step and derives its time from the step's clock until Wake stores it.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/AnimationSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace bf {

namespace {
// A looping clip shorter than a frame could otherwise wrap thousands of times in one step.
constexpr int MAX_WRAPS_PER_TICK = 64;
}  // namespace

const std::vector<Animator::Transition> Animator::NO_TRANSITIONS;

void Animator::AddState(AnimationClip clip) {
    if (FindState(clip.name) >= 0) {
        Log::Error("animator on '{}' already has a state '{}'", gameObject() ? gameObject()->name : "?",
                   clip.name);
        return;
    }
    states_.push_back(std::move(clip));
    if (default_ < 0) default_ = 0;
    // The object was enabled before it had a state, so OnEnable had nothing to start. The next
    // Tick applies the pose.
    if (current_ < 0 && registered_) Enter(default_, 0);
}

void Animator::SetDefaultState(std::string_view state) {
    int i = FindState(state);
    if (i < 0) {
        Log::Error("animator has no state '{}' to start in", state);
        return;
    }
    // Takes effect when the animator is next enabled; a state already playing goes on.
    default_ = i;
}

void Animator::AddTransition(std::string trigger, std::string to, std::string from,
                             bool canTransitionToSelf) {
    transitions_.push_back({std::move(trigger), std::move(from), std::move(to), canTransitionToSelf});
}

void Animator::AddExitTransition(std::string from, std::string to) {
    exits_.push_back({std::move(from), std::move(to)});
}

void Animator::SetTrigger(std::string_view trigger) {
    // While it rests, the animation step passes this animator by, and the trigger would not be
    // tried.
    Wake();
    if (!IsTriggerSet(trigger)) triggers_.emplace_back(trigger);
}

void Animator::ResetTrigger(std::string_view trigger) {
    triggers_.erase(std::remove(triggers_.begin(), triggers_.end(), trigger), triggers_.end());
}

bool Animator::IsTriggerSet(std::string_view trigger) const {
    return std::find(triggers_.begin(), triggers_.end(), trigger) != triggers_.end();
}

void Animator::Play(std::string_view state, float time) {
    int i = FindState(state);
    if (i < 0) {
        Log::Error("animator has no state '{}' to play", state);
        return;
    }
    Enter(i, time);
    ApplyPose();
}

bool Animator::HasState(std::string_view state) const {
    return FindState(state) >= 0;
}

const std::string& Animator::currentState() const {
    static const std::string none;
    return current_ >= 0 ? states_[static_cast<size_t>(current_)].name : none;
}

float Animator::normalizedTime() const {
    if (current_ < 0) return 0;
    float len = states_[static_cast<size_t>(current_)].length;
    return len > 0 ? stateTime() / len : 1.0f;
}

float Animator::RestingTime() const {
    const AnimationClip& c = states_[static_cast<size_t>(current_)];
    const double clock = AnimationSystem::Of(*gameObject()->world()).clock();
    // Resting from 0.5 in a clip of length 2, with the clock 4 further on at speed 1, gives 4.5,
    // which fmod folds back to 0.5.
    float t = restTime_ + static_cast<float>((clock - restClock_) * speed);
    if (t >= c.length) t = std::fmod(t, c.length);
    return t;
}

void Animator::Wake() {
    if (!resting_) return;
    time_ = RestingTime();
    resting_ = false;
}

int Animator::FindState(std::string_view name) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return static_cast<int>(i);
    return -1;
}

void Animator::Enter(int state, float time) {
    resting_ = false;
    current_ = state;
    time_ = std::max(0.0f, time);
    // Makes the next Tick include events exactly at the start time, which its usual window leaves
    // out.
    entered_ = true;
}

void Animator::ApplyPose() {
    if (current_ < 0) return;
    const AnimationClip& c = states_[static_cast<size_t>(current_)];
    if (c.pose) c.pose(time_);
}

void Animator::Raise(const std::string& name) {
    // The list may grow while events run (a handler adding a component): index, don't iterate.
    const auto& comps = gameObject()->components();
    for (size_t i = 0; i < comps.size(); ++i) {
        Component* c = comps[i].get();
        if (c != this && !c->destroyed() && c->isActiveAndEnabled()) c->OnAnimationEvent(name);
    }
}

void Animator::RaiseEvents(float from, float to, bool includeFrom) {
    const AnimationClip& c = states_[static_cast<size_t>(current_)];
    if (c.events.empty()) return;
    // Copy the names first: a handler may set a trigger or play another state.
    std::vector<std::string> due;
    // The window is normally open at its start, so that no event is raised twice: one at 0.5 fires
    // in the step from 0.4 to 0.5, not in the step that starts at 0.5.
    for (const AnimationEvent& e : c.events)
        if ((includeFrom ? e.time >= from : e.time > from) && e.time <= to) due.push_back(e.name);
    for (const std::string& n : due) Raise(n);
}

void Animator::Tick(float dt) {
    if (current_ < 0) return;
    Wake();

    // One transition per frame, the first that a set trigger allows from here.
    for (const Transition& t : triggers_.empty() ? NO_TRANSITIONS : transitions_) {
        if (!IsTriggerSet(t.trigger)) continue;
        if (!t.from.empty() && t.from != currentState()) continue;
        int to = FindState(t.to);
        if (to < 0) continue;
        // Consumed before the self check, so a refused restart still uses up the trigger. An
        // unknown target, just above, leaves it set.
        ResetTrigger(t.trigger);
        if (to != current_ || t.canTransitionToSelf) Enter(to, 0);
        break;
    }

    const AnimationClip& playing = states_[static_cast<size_t>(current_)];
    // A still loop with nothing to raise, begun before this frame: only its clock runs.
    if (playing.still && playing.loop && playing.events.empty() && !entered_ && playing.length > 0) {
        time_ += dt * speed;
        int wraps = 0;
        for (; time_ >= playing.length && wraps < MAX_WRAPS_PER_TICK; ++wraps) time_ -= playing.length;
        if (wraps == MAX_WRAPS_PER_TICK) time_ = std::fmod(time_, playing.length);
        // A waiting trigger needs its transitions tried each frame, and RestingTime folds times
        // past the end but not below 0, so both cases keep ticking. The step's clock already
        // includes this frame's dt, as time_ does.
        if (triggers_.empty() && speed >= 0) {
            resting_ = true;
            restTime_ = time_;
            restClock_ = AnimationSystem::Of(*gameObject()->world()).clock();
        }
        return;
    }

    const int state = current_;
    // By value: an event handler may add states and move the list.
    const float length = states_[static_cast<size_t>(state)].length;
    const bool loop = states_[static_cast<size_t>(state)].loop;
    const bool still = states_[static_cast<size_t>(state)].still;
    // Only an exit needs the name after the events.
    const std::string name = exits_.empty() ? std::string() : states_[static_cast<size_t>(state)].name;
    const float before = time_;
    const bool first = entered_;
    // Cleared before events are raised, so a handler that enters a state can set it again.
    entered_ = false;
    time_ += dt * speed;

    if (loop && length > 0) {
        float from = before;
        bool include = first;
        int wraps = 0;
        // With length 1, a step of 0.3 from 0.9 raises the events after 0.9 up to 1, wraps to 0.2,
        // then raises those from 0 to 0.2.
        while (time_ >= length && wraps < MAX_WRAPS_PER_TICK) {
            RaiseEvents(from, length, include);
            if (current_ != state) return;  // an event handler moved the machine on
            time_ -= length;
            from = 0;
            include = true;
            ++wraps;
        }
        if (wraps == MAX_WRAPS_PER_TICK) time_ = std::fmod(time_, length);
        RaiseEvents(from, time_, include);
        if (current_ != state) return;
        // A pose that cannot have changed is not applied again.
        if (first || !still) ApplyPose();
        return;
    }

    // True on the step that reaches the end, or at once for a state entered there, so a clip held
    // at its end does not look for an exit every frame.
    const bool ended = time_ >= length && (before < length || first);
    if (time_ > length) time_ = length;
    RaiseEvents(before, time_, first);
    if (current_ != state) return;
    // Held at its end (or still), the pose is the one already applied.
    if (first || (!still && time_ != before)) ApplyPose();
    // Events came first, so an end event is raised before the exit. The first exit listed for the
    // state decides, even if its target is unknown.
    if (ended) {
        for (const Exit& e : exits_)
            if (e.from == name) {
                int to = FindState(e.to);
                if (to >= 0) {
                    Enter(to, 0);
                    ApplyPose();
                }
                break;
            }
    }
}

void Animator::OnEnable() {
    AnimationSystem::Of(*gameObject()->world()).Register(this);
    registered_ = true;
    if (default_ >= 0) {
        Enter(default_, 0);
        ApplyPose();
    }
}

void Animator::OnDisable() {
    // Stores the time now, because the step's clock runs on while this animator is disabled.
    Wake();
    if (registered_) AnimationSystem::Of(*gameObject()->world()).Unregister(this);
    registered_ = false;
}

void Animator::OnDestroy() {
    // Takes the pointer out of the animation system; if OnDisable already ran, registered_ is
    // false and this changes nothing.
    OnDisable();
}

}  // namespace bf
