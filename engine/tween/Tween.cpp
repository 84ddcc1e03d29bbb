/*
 * Gives a tween handle its settings, controls and queries. The handle holds no tween state: each
 * call finds the Tweens by `owner_` and resolves the handle to its entry afresh. When either is
 * gone, setters and controls do nothing and queries return false or 0, so a handle may be kept
 * after its tween has ended. Setters return the handle itself for chaining.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/tween/TweenEntry.h"
#include "engine/tween/Tweens.h"

namespace bf {

Tween& Tween::SetEase(Ease ease, float overshoot) {
    if (Tweens* s = Tweens::FromSerial(owner_))
        if (Tweens::Entry* e = s->Resolve(*this)) {
            e->ease = ease;
            e->overshoot = overshoot;
        }
    return *this;
}

// A negative, NaN or infinite delay becomes 0.
Tween& Tween::SetDelay(float seconds) {
    if (Tweens* s = Tweens::FromSerial(owner_))
        if (Tweens::Entry* e = s->Resolve(*this))
            e->delay = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0f;
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    if (Tweens* s = Tweens::FromSerial(owner_))
        if (Tweens::Entry* e = s->Resolve(*this)) e->relative = relative;
    return *this;
}

Tween& Tween::SetSpeedBased(bool speedBased) {
    if (Tweens* s = Tweens::FromSerial(owner_))
        if (Tweens::Entry* e = s->Resolve(*this)) {
            // A sequence's duration is the sum of its layout, and a tween inside one already has
            // its place there, so a duration worked out later from a speed would not fit.
            if (e->isSequence() || e->parent != Tweens::Entry::NONE)
                return *this;  // their timing is laid out
            e->speedBased = speedBased;
        }
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (Tweens* s = Tweens::FromSerial(owner_))
        if (Tweens::Entry* e = s->Resolve(*this)) {
            // 0 loops counts as one play; negative counts are stored unchanged.
            e->loops = loops == 0 ? 1 : loops;
            e->loopType = type;
        }
    return *this;
}

Tween& Tween::SetTarget(const void* target) {
    if (Tweens* s = Tweens::FromSerial(owner_))
        if (Tweens::Entry* e = s->Resolve(*this)) e->target = target;
    return *this;
}

Tween& Tween::SetLink(GameObject* object) {
    if (Tweens* s = Tweens::FromSerial(owner_))
        if (Tweens::Entry* e = s->Resolve(*this)) s->Link(*e, object);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (Tweens* s = Tweens::FromSerial(owner_))
        if (Tweens::Entry* e = s->Resolve(*this)) e->onComplete = std::move(callback);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (Tweens* s = Tweens::FromSerial(owner_))
        if (Tweens::Entry* e = s->Resolve(*this)) e->onUpdate = std::move(callback);
    return *this;
}

void Tween::Kill(bool complete) {
    Tweens* s = Tweens::FromSerial(owner_);
    // Checked first because the calls below get only the slot number, without the generation that
    // ties this handle to its own tween.
    if (!s || !s->Resolve(*this)) return;
    complete ? s->CompleteEntry(slot_) : s->KillEntry(slot_);
}

void Tween::Complete() {
    Kill(true);
}

void Tween::Pause() {
    // Only sets a flag: the position stays, so Play goes on from there.
    if (Tweens* s = Tweens::FromSerial(owner_))
        if (Tweens::Entry* e = s->Resolve(*this)) e->paused = true;
}

void Tween::Play() {
    if (Tweens* s = Tweens::FromSerial(owner_))
        if (Tweens::Entry* e = s->Resolve(*this)) e->paused = false;
}

// True for a paused tween as well; IsPlaying tells the two apart.
bool Tween::IsActive() const {
    Tweens* s = Tweens::FromSerial(owner_);
    return s && s->Resolve(*this);
}

bool Tween::IsPlaying() const {
    Tweens* s = Tweens::FromSerial(owner_);
    if (!s) return false;
    const Tweens::Entry* e = s->Resolve(*this);
    return e && !e->paused;
}

float Tween::Elapsed() const {
    Tweens* s = Tweens::FromSerial(owner_);
    const Tweens::Entry* e = s ? s->Resolve(*this) : nullptr;
    if (!e || !e->started) return 0.0f;
    // Time within the current loop: position 2.75, delay 0.5, loop index 1 and duration 2 give
    // 0.25. The clamp turns the negative values of the delay into 0 and holds the result at the
    // duration at the end.
    double inLoop = e->position - e->delay - static_cast<double>(e->loopIndex) * e->duration;
    return static_cast<float>(std::clamp(inLoop, 0.0, static_cast<double>(e->duration)));
}

float Tween::Duration() const {
    Tweens* s = Tweens::FromSerial(owner_);
    const Tweens::Entry* e = s ? s->Resolve(*this) : nullptr;
    // A speed-based tween has no known duration until it starts, so it reports 0 before that.
    if (!e || (e->speedBased && !e->started)) return 0.0f;
    return e->duration;
}

float Tween::Delay() const {
    Tweens* s = Tweens::FromSerial(owner_);
    const Tweens::Entry* e = s ? s->Resolve(*this) : nullptr;
    // 0 means either no delay or a tween that is gone; IsActive tells which.
    return e ? e->delay : 0.0f;
}

}  // namespace bf
