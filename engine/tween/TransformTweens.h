#pragma once
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

// Tweens of a transform. Their target is the transform (Tweens::Kill(transform) stops them)
// and they are killed when its object is destroyed.
namespace bf {

Tween DOMove(Transform* t, const Vec3& endValue, float duration);
Tween DOMoveX(Transform* t, float endValue, float duration);
Tween DOMoveY(Transform* t, float endValue, float duration);
Tween DOMoveZ(Transform* t, float endValue, float duration);
Tween DOLocalMove(Transform* t, const Vec3& endValue, float duration);
Tween DOLocalMoveX(Transform* t, float endValue, float duration);
Tween DOLocalMoveY(Transform* t, float endValue, float duration);
Tween DOLocalMoveZ(Transform* t, float endValue, float duration);
// Moves in a straight line in x and z (and in y from start to end height) and adds
// `numJumps` arcs of `jumpPower` height in y.
Tween DOJump(Transform* t, const Vec3& endValue, float jumpPower, int numJumps, float duration);
Tween DOLocalJump(Transform* t, const Vec3& endValue, float jumpPower, int numJumps, float duration);
// To the Euler angles (degrees), the shortest way.
Tween DORotate(Transform* t, const Vec3& endEuler, float duration);
Tween DOLocalRotate(Transform* t, const Vec3& endEuler, float duration);
// Turns to face a world point (read when the tween starts).
Tween DOLookAt(Transform* t, const Vec3& worldPoint, float duration, const Vec3& up = Math::UP);
Tween DOScale(Transform* t, const Vec3& endValue, float duration);
Tween DOScale(Transform* t, float endValue, float duration);
// Shakes the scale by up to `punch` about where it is, `vibrato` times, and ends where it began.
// Elasticity 0 only pushes outwards; 1 swings as far the other way.
Tween DOPunchScale(Transform* t, const Vec3& punch, float duration, int vibrato = 10,
                   float elasticity = 1.0f);

}  // namespace bf
