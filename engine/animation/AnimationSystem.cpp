#include "engine/animation/AnimationSystem.h"

#include <algorithm>

#include "engine/animation/Animator.h"

namespace bf {

void AnimationSystem::OnPhase(Phase phase, float dt) {
    if (phase != Phase::Animation) return;
    // Events may enable or disable animators: the ones there when the step began are stepped,
    // the ones that leave during it are cleared from their slots (and skipped), and the ones
    // that arrive wait for the next frame.
    const size_t n = animators_.size();
    clock_ += dt;
    stepping_ = true;
    for (size_t i = 0; i < n; ++i) {
        Animator* a = animators_[i];
        // A resting animator's clock runs on this system's (read when asked).
        if (a && !a->resting_ && !a->destroyed() && a->isActiveAndEnabled()) a->Tick(dt);
    }
    stepping_ = false;
    if (holes_) {
        animators_.erase(std::remove(animators_.begin(), animators_.end(), nullptr), animators_.end());
        holes_ = false;
    }
}

void AnimationSystem::Register(Animator* animator) {
    if (std::find(animators_.begin(), animators_.end(), animator) == animators_.end())
        animators_.push_back(animator);
}

void AnimationSystem::Unregister(Animator* animator) {
    auto it = std::find(animators_.begin(), animators_.end(), animator);
    if (it == animators_.end()) return;
    if (stepping_) {
        *it = nullptr;
        holes_ = true;
    } else {
        animators_.erase(it);
    }
}

}  // namespace bf
