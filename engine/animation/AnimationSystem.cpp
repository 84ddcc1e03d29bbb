#include "engine/animation/AnimationSystem.h"

#include <algorithm>

#include "engine/animation/Animator.h"

namespace bf {

void AnimationSystem::OnPhase(Phase phase, float dt) {
    if (phase != Phase::Animation) return;
    // Events may enable or disable animators: walk a copy and skip the ones that left.
    std::vector<Animator*> now = animators_;
    for (Animator* a : now) {
        if (std::find(animators_.begin(), animators_.end(), a) == animators_.end()) continue;
        if (!a->destroyed() && a->isActiveAndEnabled()) a->Tick(dt);
    }
}

void AnimationSystem::Register(Animator* animator) {
    if (std::find(animators_.begin(), animators_.end(), animator) == animators_.end())
        animators_.push_back(animator);
}

void AnimationSystem::Unregister(Animator* animator) {
    animators_.erase(std::remove(animators_.begin(), animators_.end(), animator), animators_.end());
}

}  // namespace bf
