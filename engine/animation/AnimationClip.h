#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace bf {

// A named moment inside a clip; an Animator raises it through Component::OnAnimationEvent on
// every component of its object when the clip's time passes it.
struct AnimationEvent {
    float time = 0;
    std::string name;
};

// One animation: a length, whether it loops, its events, and a pose as a function of the clip
// time in seconds (models are procedural, so a pose moves their parts directly).
struct AnimationClip {
    std::string name;
    float length = 0;
    bool loop = false;
    std::vector<AnimationEvent> events;
    std::function<void(float time)> pose;
    // The pose is the same at every time of the clip (a block standing whole): it is applied as
    // the state begins, and not again while the state plays.
    bool still = false;

    AnimationClip() = default;
    AnimationClip(std::string clipName, float clipLength, bool looping = false)
        : name(std::move(clipName)), length(clipLength), loop(looping) {}

    AnimationClip& AddEvent(float time, std::string eventName) {
        events.push_back({time, std::move(eventName)});
        return *this;
    }
    // An event at the last moment of the clip (for example the end of a swing).
    AnimationClip& AddEndEvent(std::string eventName) { return AddEvent(length, std::move(eventName)); }
    AnimationClip& SetPose(std::function<void(float time)> p) {
        pose = std::move(p);
        return *this;
    }
    AnimationClip& SetStillPose(std::function<void()> p) {
        pose = [p = std::move(p)](float) { p(); };
        still = true;
        return *this;
    }
};

}  // namespace bf
