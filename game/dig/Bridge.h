#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"

namespace bf::game {

// The bridge from a dig site to the next one. It lays itself plank by plank when the next site
// is unlocked, or appears built at once when a save is restored.
class Bridge : public Component {
  public:
    float bridgeAnimationSpeed = 10;   // plank fall speed, units per second
    float bridgeInterval = 0.1f;       // seconds between planks
    float bridgeWoodLocalOffSetY = 5;  // local height each plank falls from
    GameObject* collidersGO = nullptr;
    std::vector<Transform*> bridgeWoodPieces;  // in laying order

    void Initialize();
    // Lays the planks one after the other, then runs callBack. A build still running starts
    // over from the first plank.
    void DoBridgeAnimation(std::function<void()> callBack);
    // Every plank at its place at once, colliders on.
    void LoadBridge();

    // Planks are still being laid.
    bool building() const { return building_; }

  private:
    Routine BuildPlanks(std::function<void()> callBack);
    void StopBuilding();
    float PlankTarget(size_t i);

    RoutineHandle buildRoutine_;
    bool building_ = false;
    float interval_ = 0.1f;
    // Each plank's resting height, taken before any build moves it: a build restarted while a
    // plank is still falling must not take that plank's passing height for its place.
    std::vector<float> plankTargets_;
    std::vector<Tween> plankTweens_;
};

}  // namespace bf::game
