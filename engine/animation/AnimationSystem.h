#pragma once
#include <vector>

#include "engine/core/World.h"

namespace bf {

class Animator;

// Steps every enabled Animator in the animation phase of the frame.
class AnimationSystem : public Subsystem {
  public:
    explicit AnimationSystem(World&) {}

    void OnPhase(Phase phase, float dt) override;

    void Register(Animator* animator);
    void Unregister(Animator* animator);

    static AnimationSystem& Of(World& w) { return w.Get<AnimationSystem>(); }

    // The time the animation steps have run for (the sum of their frame times).
    double clock() const { return clock_; }

  private:
    std::vector<Animator*> animators_;  // null: left during this frame's step
    bool stepping_ = false;
    bool holes_ = false;
    double clock_ = 0;
};

}  // namespace bf
