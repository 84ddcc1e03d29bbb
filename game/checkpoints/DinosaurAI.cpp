/*
 * Keeps a dinosaur cycling between roaring, resting and walking. No central update picks the
 * state: a roar ends through the clip's animation event, a rest through a coroutine timer and a
 * walk through chained tweens, and whichever ends picks the next state at random from its own
 * choice list. Initialize fills the waypoints and those lists and starts the first roar, so it has
 * to run before the cycle can turn.
 */
#include "game/checkpoints/DinosaurAI.h"

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/tween/TransformTweens.h"
#include "game/core/Util.h"

namespace bf::game {

namespace {
constexpr float TURN_SECONDS = 0.2f;
}

void DinosaurAI::SetAnimation(const std::string& name) {
    if (name == prevAnimString) return;
    // The old trigger is cleared first, so one the animator has not used up yet cannot fire after
    // the new one.
    if (dinoAnimator && !prevAnimString.empty()) dinoAnimator->ResetTrigger(prevAnimString);
    prevAnimString = name;
    if (dinoAnimator) dinoAnimator->SetTrigger(name);
}

void DinosaurAI::Initialize(const std::vector<Transform*>& wayPointRef) {
    wayPointPathRef.clear();
    for (Transform* t : wayPointRef)
        if (t) wayPointPathRef.push_back(t);
    if (!wayPointPathRef.empty()) {
        const float y = wayPointPathRef.front()->position().y;
        // The list is a copy, but its transforms are the lab's own, so this moves the real
        // waypoints.
        for (Transform* t : wayPointPathRef) Util::SetYPos(t, y);
    } else {
        Log::Error("{}: no waypoints to walk to", gameObject()->name);
    }
    Util::Shuffle(wayPointPathRef);
    SetAnimation(dinoRoarAnimString);
    afterRoarChoices = {DinosaurAIState::IDLE, DinosaurAIState::WALK};
    afterWalkChoices = {DinosaurAIState::IDLE, DinosaurAIState::ROAR};
    afterIdleChoices = {DinosaurAIState::WALK, DinosaurAIState::ROAR};
    Log::Info("{} roars", gameObject()->name);
}

DinosaurAI::DinosaurAIState DinosaurAI::Choose(const std::vector<DinosaurAIState>& choices) const {
    if (choices.empty()) return DinosaurAIState::IDLE;
    const int count = static_cast<int>(choices.size());
    // Relies on the integer Range leaving out its upper bound: two choices give index 0 or 1.
    return choices[static_cast<size_t>(Random::Global().Range(0, count))];
}

void DinosaurAI::Roar() {
    SetAnimation(dinoRoarAnimString);
    Log::Info("{} roars", gameObject()->name);
}

void DinosaurAI::OnAnimationEvent(std::string_view name) {
    if (name == END_ROAR_EVENT) EndRoar();
}

void DinosaurAI::EndRoar() {
    if (Choose(afterRoarChoices) == DinosaurAIState::WALK) {
        Walk();
    } else {
        Idle();
    }
}

void DinosaurAI::Idle() {
    selectedIdleDuration = Random::Global().Range(idleDurationMin, idleDurationMax);
    SetAnimation(dinoIdleAnimString);
    Log::Info("{} rests for {:.1f} s", gameObject()->name, selectedIdleDuration);
    StopCoroutine(idleRoutine);
    idleRoutine = StartCoroutine(IdleFor());
}

Routine DinosaurAI::IdleFor() {
    float idled = 0;
    while (idled < selectedIdleDuration) {
        co_await NextFrame();
        idled += Time::deltaTime();
    }
    // Cleared before moving on: without waypoints Walk goes back to Idle, whose StopCoroutine
    // would otherwise be aimed at this running coroutine.
    idleRoutine = {};
    if (Choose(afterIdleChoices) == DinosaurAIState::WALK) {
        Walk();
    } else {
        Roar();
    }
}

void DinosaurAI::Walk() {
    if (wayPointPathRef.empty()) {
        Idle();  // nowhere to go: it stays and rests
        return;
    }
    const int count = static_cast<int>(wayPointPathRef.size());
    currentWayPoint = wayPointPathRef[static_cast<size_t>(Random::Global().Range(0, count))];
    SetAnimation(dinoWalkAnimString);
    Log::Info("{} walks to {}", gameObject()->name, currentWayPoint->gameObject()->name);
    Transform* self = transform();
    Transform* target = currentWayPoint;
    turnTween.Kill();
    moveTween.Kill();
    turnTween = DOLookAt(self, target->position(), TURN_SECONDS).OnComplete([this, self, target] {
        // Speed-based, so the time follows from the distance: 20 units at 5 per second take 4
        // seconds. The target's position is read again when the turn ends.
        moveTween = DOMove(self, target->position(), moveSpeed).SetSpeedBased().OnComplete([this] {
            if (Choose(afterWalkChoices) == DinosaurAIState::IDLE) {
                Idle();
            } else {
                Roar();
            }
        });
    });
}

}  // namespace bf::game
