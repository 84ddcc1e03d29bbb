/*
 * Replays the rise on each enable, first putting the object back at hidingYPos so the distance is
 * the same every time; at speed 10, a rise of 20 units takes 2 seconds.
 */
#include "game/ui/JumpUpAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "game/core/Util.h"

namespace bf::game {

void JumpUpAnimation::OnEnable() {
    tween_.Kill();
    Util::SetLocalYPos(transform(), hidingYPos);
    tween_ = DOLocalMoveY(transform(), originalYPos, speed).SetSpeedBased().SetEase(Ease::OutBack);
}

void JumpUpAnimation::OnDisable() { tween_.Kill(); }

}  // namespace bf::game
