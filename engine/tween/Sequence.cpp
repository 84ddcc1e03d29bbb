/*
 * Builds a sequence's timeline through a handle. Each method finds the owning Tweens by serial;
 * tweens are handed to its Place, while intervals and callbacks edit the resolved entry here. If
 * the owner or entry is gone the call does nothing, yet still returns the sequence so that a chain
 * can go on. Wherever `length` changes here, `duration` is renewed from it.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>
#include <cmath>

#include "engine/tween/TweenEntry.h"
#include "engine/tween/Tweens.h"

namespace bf {

Sequence& Sequence::Append(Tween tween) {
    if (Tweens* s = Tweens::FromSerial(owner_)) s->Place(*this, tween, Tweens::Placement::Append, 0.0);
    return *this;
}

Sequence& Sequence::Join(Tween tween) {
    if (Tweens* s = Tweens::FromSerial(owner_)) s->Place(*this, tween, Tweens::Placement::Join, 0.0);
    return *this;
}

Sequence& Sequence::Insert(float atTime, Tween tween) {
    if (Tweens* s = Tweens::FromSerial(owner_)) s->Place(*this, tween, Tweens::Placement::Insert, atTime);
    return *this;
}

Sequence& Sequence::Prepend(Tween tween) {
    if (Tweens* s = Tweens::FromSerial(owner_)) s->Place(*this, tween, Tweens::Placement::Prepend, 0.0);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    Tweens* s = Tweens::FromSerial(owner_);
    Tweens::Entry* e = s ? s->Resolve(*this) : nullptr;
    // Zero, negative, NaN or infinite seconds leave the timeline as it was.
    if (!e || !(seconds > 0.0f) || !std::isfinite(seconds)) return *this;
    e->length += seconds;
    e->duration = static_cast<float>(e->length);
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    Tweens* s = Tweens::FromSerial(owner_);
    Tweens::Entry* e = s ? s->Resolve(*this) : nullptr;
    if (!e || !(seconds > 0.0f) || !std::isfinite(seconds)) return *this;
    // Items and `lastStart` move together, so a later Join still lines up with the same tween.
    // With items at 0 and 0.5 and length 1, prepending 0.25 gives 0.25, 0.75 and 1.25.
    for (auto& item : e->items) item.at += seconds;
    e->lastStart += seconds;
    e->length += seconds;
    e->duration = static_cast<float>(e->length);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    Tweens* s = Tweens::FromSerial(owner_);
    Tweens::Entry* e = s ? s->Resolve(*this) : nullptr;
    if (!e) return *this;
    Tweens::Entry::Item item;
    // Sits at the present end and adds no length; `lastStart` is left alone too.
    item.at = e->length;
    item.callback = std::move(callback);
    e->items.push_back(std::move(item));
    return *this;
}

Sequence& Sequence::InsertCallback(float atTime, std::function<void()> callback) {
    Tweens* s = Tweens::FromSerial(owner_);
    Tweens::Entry* e = s ? s->Resolve(*this) : nullptr;
    if (!e) return *this;
    Tweens::Entry::Item item;
    // A negative or non-finite time becomes 0, the sequence's start.
    item.at = std::isfinite(atTime) ? std::max(0.0f, atTime) : 0.0f;
    item.callback = std::move(callback);
    e->items.push_back(std::move(item));
    // A callback past the end stretches the sequence: length 1 and a callback at 1.5 give 1.5.
    e->length = std::max(e->length, item.at);
    e->duration = static_cast<float>(e->length);
    return *this;
}

}  // namespace bf
