/*
 * Translates the DO... calls into one request to the Tweens of the transform's world. Each
 * function picks a TransformProperty and packs its arguments into an end value and, where needed,
 * four extra numbers; Make checks the transform and passes them on. The property decides how those
 * numbers are to be read, so the packing here and the reading in Tweens must change together.
 */
#include "engine/tween/TransformTweens.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"

namespace bf {

namespace {

// Needs a transform whose object is in a world, since the Tweens come from that world. Otherwise
// it logs an error and returns a default Tween, so callers still get a handle to chain on.
Tween Make(Transform* t, TransformProperty property, const Vec3& endValue, float duration,
           const Vec4& extra = Vec4(0.0f)) {
    if (!t || !t->gameObject() || !t->gameObject()->world()) {
        Log::Error("tweens: a transform tween was asked for without a transform");
        return {};
    }
    return t->gameObject()->world()->Get<Tweens>().MakeTransform(t, property, endValue, duration, extra);
}

}  // namespace

Tween DOMove(Transform* t, const Vec3& endValue, float duration) {
    return Make(t, TransformProperty::Position, endValue, duration);
}
Tween DOMoveX(Transform* t, float endValue, float duration) {
    // Single-axis tweens carry their value in x whichever axis they move: DOMoveY to 5 passes (5,
    // 0, 0), and only the property says that it means y.
    return Make(t, TransformProperty::PositionX, Vec3(endValue, 0, 0), duration);
}
Tween DOMoveY(Transform* t, float endValue, float duration) {
    return Make(t, TransformProperty::PositionY, Vec3(endValue, 0, 0), duration);
}
Tween DOMoveZ(Transform* t, float endValue, float duration) {
    return Make(t, TransformProperty::PositionZ, Vec3(endValue, 0, 0), duration);
}
Tween DOLocalMove(Transform* t, const Vec3& endValue, float duration) {
    return Make(t, TransformProperty::LocalPosition, endValue, duration);
}
Tween DOLocalMoveX(Transform* t, float endValue, float duration) {
    return Make(t, TransformProperty::LocalPositionX, Vec3(endValue, 0, 0), duration);
}
Tween DOLocalMoveY(Transform* t, float endValue, float duration) {
    return Make(t, TransformProperty::LocalPositionY, Vec3(endValue, 0, 0), duration);
}
Tween DOLocalMoveZ(Transform* t, float endValue, float duration) {
    return Make(t, TransformProperty::LocalPositionZ, Vec3(endValue, 0, 0), duration);
}
Tween DOJump(Transform* t, const Vec3& endValue, float jumpPower, int numJumps, float duration) {
    // The extra numbers are the jump's height in x and the count of jumps, as a float, in y.
    return Make(t, TransformProperty::Jump, endValue, duration,
                Vec4(jumpPower, static_cast<float>(numJumps), 0, 0));
}
Tween DOLocalJump(Transform* t, const Vec3& endValue, float jumpPower, int numJumps, float duration) {
    return Make(t, TransformProperty::LocalJump, endValue, duration,
                Vec4(jumpPower, static_cast<float>(numJumps), 0, 0));
}
Tween DORotate(Transform* t, const Vec3& endEuler, float duration) {
    return Make(t, TransformProperty::Rotation, endEuler, duration);
}
Tween DOLocalRotate(Transform* t, const Vec3& endEuler, float duration) {
    return Make(t, TransformProperty::LocalRotation, endEuler, duration);
}
Tween DOLookAt(Transform* t, const Vec3& worldPoint, float duration, const Vec3& up) {
    // The end value is the point to face, not an angle; the up direction travels in the first
    // three extra numbers.
    return Make(t, TransformProperty::LookAt, worldPoint, duration, Vec4(up, 0.0f));
}
Tween DOScale(Transform* t, const Vec3& endValue, float duration) {
    return Make(t, TransformProperty::Scale, endValue, duration);
}
Tween DOScale(Transform* t, float endValue, float duration) {
    // Gives the three axes the same scale, so 2 becomes (2, 2, 2), and uses the same property as
    // the overload above.
    return Make(t, TransformProperty::Scale, Vec3(endValue), duration);
}
Tween DOPunchScale(Transform* t, const Vec3& punch, float duration, int vibrato, float elasticity) {
    // Here the extra numbers mean vibrato in x and elasticity in y, and the end value is the size
    // of the punch rather than a scale to reach.
    return Make(t, TransformProperty::PunchScale, punch, duration,
                Vec4(static_cast<float>(vibrato), elasticity, 0, 0));
}

}  // namespace bf
