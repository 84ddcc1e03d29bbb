#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"

namespace bf {
class Animator;
}

namespace bf::game {

// The live dinosaur a completed science lab releases: it roars, then idles or walks between
// the lab's waypoints, for the rest of the game. The roar clip's end event ("EndRoar") carries
// the loop on after a roar; it sits on the same object as the animator.
class DinosaurAI : public Component {
  public:
    enum class DinosaurAIState { ROAR = 0, IDLE = 1, WALK = 2 };

    // The name of the roar clip's end event.
    static inline const std::string END_ROAR_EVENT = "EndRoar";

    Animator* dinoAnimator = nullptr;
    std::vector<Transform*> wayPointPathRef;  // its own shuffled copy of the lab's waypoints
    std::string prevAnimString;
    std::string dinoRoarAnimString = "Roar";
    std::string dinoIdleAnimString = "Idle";
    std::string dinoWalkAnimString = "Walk";
    std::vector<DinosaurAIState> afterRoarChoices;
    std::vector<DinosaurAIState> afterWalkChoices;
    std::vector<DinosaurAIState> afterIdleChoices;
    float moveSpeed = 5;  // units per second
    float idleDurationMin = 5;
    float idleDurationMax = 20;
    float selectedIdleDuration = 5;
    // The waypoint of the walk under way (or of the last one).
    Transform* currentWayPoint = nullptr;

    // Takes the lab's waypoints (and levels them to the first one's height), then roars.
    void Initialize(const std::vector<Transform*>& wayPointRef);
    void Roar();
    // The roar is over: walk or idle.
    void EndRoar();
    void OnAnimationEvent(std::string_view name) override;

    void SetAnimation(const std::string& name);

  private:
    void Idle();
    void Walk();
    Routine IdleFor();
    DinosaurAIState Choose(const std::vector<DinosaurAIState>& choices) const;

    RoutineHandle idleRoutine;
    Tween turnTween;
    Tween moveTween;
};

}  // namespace bf::game
