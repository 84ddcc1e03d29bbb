/*
 * Lays the bridge with a coroutine that shows one plank per interval at the drop height and tweens
 * it down to its recorded resting height. Loading skips the fall and sets the planks at those
 * heights directly. Both first stop a build in progress, so the two never move the planks
 * together.
 */
#include "game/dig/Bridge.h"

#include "engine/core/World.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

namespace bf::game {

void Bridge::Initialize() {
    interval_ = bridgeInterval;
    for (size_t i = 0; i < bridgeWoodPieces.size(); ++i) PlankTarget(i);
}

float Bridge::PlankTarget(size_t i) {
    // The first call records the whole list, before a build has moved a plank. A missing plank
    // gets 0 so that the indices stay aligned.
    while (plankTargets_.size() < bridgeWoodPieces.size()) {
        Transform* t = bridgeWoodPieces[plankTargets_.size()];
        plankTargets_.push_back(t ? t->localPosition().y : 0.0f);
    }
    return plankTargets_[i];
}

void Bridge::StopBuilding() {
    if (buildRoutine_) StopCoroutine(buildRoutine_);
    buildRoutine_ = {};
    building_ = false;
    for (Tween& t : plankTweens_) t.Kill();
    plankTweens_.clear();
}

void Bridge::DoBridgeAnimation(std::function<void()> callBack) {
    StopBuilding();
    building_ = true;
    buildRoutine_ = StartCoroutine(BuildPlanks(std::move(callBack)));
}

Routine Bridge::BuildPlanks(std::function<void()> callBack) {
    for (size_t i = 0; i < bridgeWoodPieces.size(); ++i) {
        Transform* plank = bridgeWoodPieces[i];
        if (plank) {
            float target = PlankTarget(i);
            plank->gameObject()->SetActive(true);
            Vec3 p = plank->localPosition();
            plank->SetLocalPosition({p.x, bridgeWoodLocalOffSetY, p.z});
            plankTweens_.push_back(
                DOLocalMoveY(plank, target, bridgeAnimationSpeed).SetSpeedBased().SetEase(Ease::OutBack));
        }
        // A missing plank takes its interval too, and callBack comes one interval after the last
        // plank starts, whether or not it has landed.
        co_await WaitSeconds(interval_);
    }
    building_ = false;
    plankTweens_.clear();
    if (callBack) callBack();
}

void Bridge::LoadBridge() {
    StopBuilding();
    for (size_t i = 0; i < bridgeWoodPieces.size(); ++i) {
        Transform* plank = bridgeWoodPieces[i];
        if (!plank) continue;
        Vec3 p = plank->localPosition();
        plank->SetLocalPosition({p.x, PlankTarget(i), p.z});
        plank->gameObject()->SetActive(true);
    }
    if (collidersGO) collidersGO->SetActive(true);
}

}  // namespace bf::game
