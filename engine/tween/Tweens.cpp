/*
 * Plays tweens and sequences from records kept in numbered slots, where a slot together with its
 * generation identifies one tween. Each frame OnPhase moves the playing records that have no
 * parent through Goto, which turns seconds into a loop and a time inside it. PlaceInLoop eases
 * that time and either writes the value through Apply or moves a sequence through GotoTimeline,
 * which calls Goto for the items in turn. Start values are read by Startup only once the delay is
 * over, so settings made after creation still count. User callbacks may kill or create tweens
 * midway, so liveness is checked again after them, and ended records are cleared only when the
 * phase is over.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenEntry.h"

namespace bf {

namespace {

// Handles carry a serial instead of a pointer, so a handle that outlives its world finds no match
// here rather than following a dead address. The list is a function-local static, so it exists by
// the time the first system registers.
std::vector<Tweens*>& LiveSystems() {
    static std::vector<Tweens*> live;
    return live;
}
// Starts at 1 because 0 marks an empty handle.
uint32_t nextSerial = 1;

// A remainder under this fraction of a frame counts as reached.
constexpr double FRAME_TOLERANCE = 1e-3;

// Leaves t unclamped, so an ease that overshoots past 1 turns beyond b and comes back.
Quat SlerpUnclamped(const Quat& a, Quat b, float t) {
    float d = glm::dot(a, b);
    // A quaternion and its negation are the same rotation; flipping b picks the shorter way round.
    if (d < 0.0f) {
        b = -b;
        d = -d;
    }
    // For nearly equal rotations the sine used as divisor below gets close to zero, so a
    // normalized straight blend stands in for it.
    if (d > 0.9995f) {
        Quat r(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t);
        return glm::normalize(r);
    }
    float theta = std::acos(std::min(d, 1.0f));
    float s = std::sin(theta);
    float wa = std::sin((1.0f - t) * theta) / s;
    float wb = std::sin(t * theta) / s;
    return glm::normalize(
        Quat(wa * a.w + wb * b.w, wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z));
}

// Returns the ends untouched because a + (b - a) can miss b in floats: from 1e8 to 1 the sum gives
// 0. Values of e outside 0..1 extrapolate.
Vec4 LerpExact(const Vec4& a, const Vec4& b, float e) {
    if (e == 0.0f) return a;
    if (e == 1.0f) return b;
    return a + (b - a) * e;
}

// Gives the vector index for single-axis properties. The -1 for the others is not a valid index,
// so callers ask only in the single-axis cases.
int AxisOf(TransformProperty p) {
    switch (p) {
        case TransformProperty::PositionX:
        case TransformProperty::LocalPositionX:
            return 0;
        case TransformProperty::PositionY:
        case TransformProperty::LocalPositionY:
            return 1;
        case TransformProperty::PositionZ:
        case TransformProperty::LocalPositionZ:
            return 2;
        default:
            return -1;
    }
}

// Scale and PunchScale answer false, yet Startup and Apply use the local scale for them without
// asking here.
bool IsLocal(TransformProperty p) {
    switch (p) {
        case TransformProperty::LocalPosition:
        case TransformProperty::LocalPositionX:
        case TransformProperty::LocalPositionY:
        case TransformProperty::LocalPositionZ:
        case TransformProperty::LocalRotation:
        case TransformProperty::LocalJump:
            return true;
        default:
            return false;
    }
}

}  // namespace

// ---------------------------------------------------------------- life

Tweens::Tweens(World& /*world*/) : serial_(nextSerial++) {
    LiveSystems().push_back(this);
    SetCapacities(DEFAULT_TWEEN_CAPACITY, DEFAULT_SEQUENCE_CAPACITY);
}

// Once it has left the list, handles with this serial resolve to nothing. Tweens still playing get
// no OnComplete.
Tweens::~Tweens() {
    auto& live = LiveSystems();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

Tweens* Tweens::FromSerial(uint32_t serial) {
    if (serial == 0) return nullptr;
    for (Tweens* t : LiveSystems())
        if (t->serial_ == serial) return t;
    return nullptr;
}

Tweens* Tweens::Current() {
    World* w = World::Current();
    if (!w) {
        Log::Error("tweens: no world is running");
        return nullptr;
    }
    return &w->Get<Tweens>();
}

// Only ever adds records: a smaller capacity lowers the count at which Allocate warns but frees
// nothing. Tweens and sequences share one pool, so capacities of 10 and 5 ask for 15 records.
// Records are held by pointer, so growing the vector leaves references to an Entry valid.
void Tweens::SetCapacities(int tweens, int sequences) {
    tweenCapacity_ = std::max(1, tweens);
    sequenceCapacity_ = std::max(1, sequences);
    // Records are made up front so that a busy frame does not allocate.
    size_t want = static_cast<size_t>(tweenCapacity_ + sequenceCapacity_);
    while (slots_.size() < want) {
        freeSlots_.push_back(static_cast<uint32_t>(slots_.size()));
        slots_.push_back(std::make_unique<Entry>());
    }
    // Lowest slots first, so that handles read well in a debugger.
    std::sort(freeSlots_.begin(), freeSlots_.end(), std::greater<>());
}

// ---------------------------------------------------------------- records

Tweens::Entry* Tweens::Resolve(const Tween& h) const {
    // The owner is compared first, since a slot number from another system would point at an
    // unrelated record here. The generation then rejects handles to an earlier tween of the same
    // slot.
    if (h.owner_ != serial_ || h.slot_ >= slots_.size()) return nullptr;
    Entry* e = slots_[h.slot_].get();
    return e->alive && e->generation == h.generation_ ? e : nullptr;
}

// Used to look again after user code has run. It does no range check, so the slot must be one that
// exists.
bool Tweens::Alive(uint32_t slot, uint32_t generation) const {
    const Entry& e = *slots_[slot];
    return e.alive && e.generation == generation;
}

Tween Tweens::HandleOf(uint32_t slot) const {
    return Tween(serial_, slot, slots_[slot]->generation);
}

uint32_t Tweens::Allocate(bool sequence) {
    uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<uint32_t>(slots_.size());
        slots_.push_back(std::make_unique<Entry>());
    }
    Entry& e = *slots_[slot];
    uint32_t generation = e.generation;
    // Everything goes back to defaults except the generation; resetting that too could let an old
    // handle match the new tween.
    e = Entry();
    e.generation = generation;
    e.alive = true;
    if (sequence) {
        e.kind = Entry::Kind::Sequence;
        // Progress then maps straight onto the timeline; any other ease would bend the time of all
        // its items.
        e.ease = Ease::Linear;
        if (++activeSequences_ > sequenceCapacity_) {
            int grown = sequenceCapacity_ * 2;
            Log::Warning("tweens: more than {} sequences at once; the pool grows to {}", sequenceCapacity_,
                         grown);
            SetCapacities(tweenCapacity_, grown);
        }
    } else if (++activeTweens_ > tweenCapacity_) {
        int grown = tweenCapacity_ * 2;
        Log::Warning("tweens: more than {} tweens at once; the pool grows to {}", tweenCapacity_, grown);
        SetCapacities(grown, sequenceCapacity_);
    }
    // Joins the list at the end, beyond the count that a running OnPhase loop has already read.
    playing_.push_back(slot);
    return slot;
}

// Counts links per object so that OnObjectDestroyed can tell quickly whether an object matters.
// The old link is given back first, and a null object just clears it.
void Tweens::Link(Entry& e, GameObject* object) {
    if (e.link) Unlink(e.link);
    e.link = object;
    if (object) ++linked_[object];
}

// Entries that reach zero are erased, so the map holds only objects that some tween still refers
// to.
void Tweens::Unlink(GameObject* object) {
    auto it = linked_.find(object);
    if (it != linked_.end() && --it->second <= 0) linked_.erase(it);
}

// Ends a record without running its callbacks. It is marked dead before anything else, so a second
// kill, or one reached again through a sequence, returns at once.
void Tweens::KillEntry(uint32_t slot) {
    Entry& e = *slots_[slot];
    if (!e.alive) return;
    e.alive = false;
    ++e.generation;  // every handle to it goes inert now
    if (e.isSequence())
        --activeSequences_;
    else
        --activeTweens_;
    // Owner and link were counted separately, so both are given back even when they are the same
    // object.
    if (e.owner) Unlink(e.owner);
    if (e.link) Unlink(e.link);
    // Its callbacks may be running right now: the record is cleared only at the end of the phase.
    ended_.push_back(slot);
    // A sequence takes its tweens with it, nested sequences included. The generation check skips
    // items that ended earlier and whose slot may now belong to another tween.
    if (e.isSequence())
        for (const Entry::Item& item : e.items)
            if (item.slot != Entry::NONE && Alive(item.slot, item.generation)) KillEntry(item.slot);
}

// Resetting a record destroys its callbacks and what they captured, so this waits until the
// phase's loop is over. KillEntry already raised the generation, and it is carried over here.
void Tweens::FreeEnded() {
    for (uint32_t slot : ended_) {
        Entry& e = *slots_[slot];
        uint32_t generation = e.generation;
        e = Entry();
        e.generation = generation;
        freeSlots_.push_back(slot);
    }
    ended_.clear();
}

// ---------------------------------------------------------------- frame

void Tweens::OnPhase(Phase phase, float dt) {
    if (phase != Phase::Tweens) return;
    // Summed frame times can land a hair short of a duration, which would cost a whole extra
    // frame. At dt 0.02 the slack is 0.00002 seconds.
    double tolerance = dt * FRAME_TOLERANCE;
    // Tweens made by callbacks during this loop wait for the next frame.
    size_t count = playing_.size();
    // Goes by index because a callback that makes a tween may reallocate the list.
    for (size_t i = 0; i < count; ++i) {
        uint32_t slot = playing_[i];
        Entry& e = *slots_[slot];
        // Tweens with a parent are moved by their sequence; advancing them here as well would play
        // them twice. Dead ones stay listed until the clean-up below.
        if (!e.alive || e.paused || e.parent != Entry::NONE) continue;
        Goto(slot, e.position + dt, tolerance);
    }
    // Must come before FreeEnded: a freed slot still in this list would be listed a second time
    // when reused and advance twice a frame.
    playing_.erase(std::remove_if(playing_.begin(), playing_.end(),
                                  [this](uint32_t s) {
                                      const Entry& e = *slots_[s];
                                      return !e.alive || e.parent != Entry::NONE;
                                  }),
                   playing_.end());
    FreeEnded();
}

// Kills without completing, since Apply would otherwise keep writing through the transform of a
// destroyed object. The map lookup spares a scan of all slots for objects without tweens.
void Tweens::OnObjectDestroyed(GameObject* go) {
    if (linked_.find(go) == linked_.end()) return;
    for (uint32_t slot = 0; slot < slots_.size(); ++slot) {
        Entry& e = *slots_[slot];
        if (e.alive && (e.owner == go || e.link == go)) KillEntry(slot);
    }
}

// Places a tween at `to` seconds, counted with its delay. With delay 1, duration 2 and 3 loops,
// 4.5 gives a local time of 3.5, which is loop 1 at 1.5 seconds; under Yoyo that pass runs
// backwards, so progress is 0.25. False means the tween has ended or been killed.
bool Tweens::Goto(uint32_t slot, double to, double tolerance) {
    Entry* e = slots_[slot].get();
    // Callbacks below may kill this tween. The pointer stays usable, as dead records are not
    // cleared until the phase ends, but the generation shows whether it is still the same tween.
    const uint32_t generation = e->generation;
    e->position = to;
    double local = to - e->delay;
    if (local < -tolerance) {
        // Still waiting; a sequence that rewinds over a started tween puts it back at its start.
        if (e->started) {
            // Lets OnComplete run again when the sequence next plays over this tween.
            e->completedPass = false;
            e->loopIndex = 0;
            return PlaceInLoop(slot, 0.0, false, tolerance);
        }
        return true;
    }
    if (!e->started) {
        Startup(*e);
        // The getter is user code and may have killed the tween.
        if (!Alive(slot, generation)) return false;
    }
    // Read after Startup, which replaces a speed by a real duration.
    const double d = e->duration;
    // A zero-length endless tween is treated as finite. With d at 0 the test below always finds it
    // done, so the division by d is not reached.
    const bool forever = e->loops < 0 && d > 0;
    const int loops = std::max(1, e->loops);
    const bool done = !forever && local >= d * loops - tolerance;
    int loop;
    double t;
    if (done) {
        loop = loops - 1;
        t = d;
    } else {
        // The tolerance lets a time just under a boundary count as the next loop: at d 0.5,
        // 0.499999 gives loop 1 with a slightly negative t, which the clamp brings to 0.
        loop = static_cast<int>(std::floor((local + tolerance) / d));
        t = std::clamp(local - loop * d, 0.0, d);
    }
    auto backwards = [e](int index) { return e->loopType == LoopType::Yoyo && (index % 2) == 1; };
    // Only a rewinding sequence moves back; earlier passes are not replayed one by one.
    if (loop < e->loopIndex) e->loopIndex = loop;
    // A long frame may span several passes. With d 0.1 and a first step of 0.35, three passes are
    // finished in turn, so a sequence's callbacks in them still fire, and the fourth is placed at
    // 0.05.
    while (e->loopIndex < loop) {
        // Finish the pass that just ended before starting the next one.
        if (!PlaceInLoop(slot, d, backwards(e->loopIndex), tolerance)) return false;
        ++e->loopIndex;
        if (!BeginPass(slot, tolerance)) return false;
    }
    if (!done) e->completedPass = false;
    // PlaceInLoop returns true for a plain tween even if its setter killed it, hence the extra
    // check.
    if (!PlaceInLoop(slot, t, backwards(loop), tolerance) || !Alive(slot, generation)) return false;
    if (e->onUpdate) {
        e->onUpdate();
        if (!Alive(slot, generation)) return false;
    }
    if (!done) return true;
    // A tween on its own is killed before its callback runs, so inside OnComplete its handle is
    // already inert and it cannot complete twice.
    if (e->parent == Entry::NONE) {
        std::function<void()> callback = std::move(e->onComplete);
        KillEntry(slot);
        if (callback) callback();
        return false;
    }
    // A tween in a sequence stays alive, because the timeline may loop or rewind over it. The flag
    // holds OnComplete to once per pass, although the tween can be placed at its end repeatedly.
    if (!e->completedPass) {
        e->completedPass = true;
        if (e->onComplete) {
            std::function<void()> callback = e->onComplete;  // may run again in the sequence's next loop
            callback();
        }
    }
    return Alive(slot, generation);
}

// The flip for a backward pass comes before easing, so Yoyo retraces the same curve: a quarter of
// the way back gives the value of forward progress 0.75. A zero duration counts as progress 1.
bool Tweens::PlaceInLoop(uint32_t slot, double t, bool backwards, double tolerance) {
    Entry& e = *slots_[slot];
    double d = e.duration;
    float p = d > 0 ? static_cast<float>(t / d) : 1.0f;
    if (backwards) p = 1.0f - p;
    float eased = Easing::Evaluate(e.ease, p, e.overshoot);
    if (!e.isSequence()) {
        Apply(e, eased);
        return true;
    }
    // Eased progress becomes timeline seconds again. The clamp keeps an overshoot inside the
    // timeline: 1.1 on a 4 second sequence stays at 4, not 4.4.
    return GotoTimeline(slot, std::clamp(static_cast<double>(eased) * d, 0.0, d), tolerance);
}

bool Tweens::BeginPass(uint32_t slot, double tolerance) {
    Entry& e = *slots_[slot];
    if (!e.isSequence()) return true;
    // Without this a callback that fired in the last pass would be skipped in the next.
    for (Entry::Item& item : e.items) item.fired = false;
    // A restarting timeline puts its tweens back at their starts, last first.
    if (e.loopType == LoopType::Restart) return GotoTimeline(slot, 0.0, tolerance);
    // Yoyo needs no rewind, as the next pass begins where the last one stopped.
    return true;
}

// Moves a sequence's items from the last placed time to `time`, the direction following from which
// is larger. The first call sees -1 as the previous time and so goes forwards, reaching items at
// 0. Returns false once the sequence itself is gone.
bool Tweens::GotoTimeline(uint32_t slot, double time, double tolerance) {
    const uint32_t generation = slots_[slot]->generation;
    double previous = slots_[slot]->seqTime;
    slots_[slot]->seqTime = time;
    // Items are read by index: a callback may add to this very sequence.
    if (time >= previous) {
        for (size_t i = 0; i < slots_[slot]->items.size(); ++i) {
            Entry::Item& item = slots_[slot]->items[i];
            if (item.slot == Entry::NONE) {
                if (item.fired || item.at > time + tolerance) continue;
                item.fired = true;
                // Copied because the callback may add an item and move the vector's contents while
                // it runs.
                std::function<void()> callback = item.callback;
                if (callback) callback();
            } else {
                // Skips tweens not reached yet and those that had ended before the previous time.
                // One spanning 1 to 3 still gets a call when time goes from 2.9 to 3.4, which puts
                // it exactly at its end; the next step leaves it alone.
                if (item.at > time + tolerance || item.at + item.length < previous - tolerance) continue;
                if (!Alive(item.slot, item.generation)) continue;
                Goto(item.slot, time - item.at, tolerance);
            }
            // The result of the item's own Goto does not matter here; only the loss of the
            // sequence stops the walk.
            if (!Alive(slot, generation)) return false;
        }
    } else {
        // Last first, so when two tweens drive the same property the earlier one writes last and
        // its start value remains.
        for (size_t i = slots_[slot]->items.size(); i-- > 0;) {
            if (i >= slots_[slot]->items.size()) continue;
            Entry::Item& item = slots_[slot]->items[i];
            if (item.slot == Entry::NONE) {
                // Callbacks fire only forwards; going back before one arms it again.
                if (item.at > time + tolerance) item.fired = false;
                continue;
            }
            // Skips tweens that were not reached and those that end before the new time. Going
            // from 5 back to 2, one spanning 3 to 4 is sent to -1, which puts it at its start,
            // while one spanning 0 to 1 keeps its end.
            if (item.at > previous + tolerance || item.at + item.length < time - tolerance) continue;
            if (!Alive(item.slot, item.generation)) continue;
            Goto(item.slot, time - item.at, tolerance);
            if (!Alive(slot, generation)) return false;
        }
    }
    return true;
}

// Fixes both ends of the movement once, from the values found at this moment, so a tween takes
// over from wherever earlier ones left its target. The distance is needed only for speed-based
// tweens.
void Tweens::Startup(Entry& e) {
    e.started = true;
    if (e.isSequence()) return;
    Transform* tr = e.transform;
    float distance = 0;
    if (e.kind == Entry::Kind::Value) {
        // Without a getter the tween starts from zero.
        e.start = e.getter ? e.getter() : Vec4(0.0f);
        e.end = e.relative ? e.start + e.input : e.input;
        distance = glm::length(e.end - e.start);
    } else {
        TransformProperty p = e.property;
        bool local = IsLocal(p);
        Vec3 input(e.input);
        switch (p) {
            case TransformProperty::Position:
            case TransformProperty::LocalPosition:
            case TransformProperty::Jump:
            // Jumps share these ends because the height is added only in Apply.
            case TransformProperty::LocalJump: {
                Vec3 s = local ? tr->localPosition() : tr->position();
                e.start = Vec4(s, 0.0f);
                e.end = Vec4(e.relative ? s + input : input, 0.0f);
                distance = glm::length(Vec3(e.end) - s);
                break;
            }
            case TransformProperty::PositionX:
            case TransformProperty::PositionY:
            case TransformProperty::PositionZ:
            case TransformProperty::LocalPositionX:
            case TransformProperty::LocalPositionY:
            case TransformProperty::LocalPositionZ: {
                // The single value is kept in x whatever the axis: a relative PositionY tween of 2
                // from y 3 stores 3 and 5 in x.
                float s = (local ? tr->localPosition() : tr->position())[AxisOf(p)];
                e.start = Vec4(s, 0.0f, 0.0f, 0.0f);
                e.end = Vec4(e.relative ? s + input.x : input.x, 0.0f, 0.0f, 0.0f);
                distance = std::abs(e.end.x - s);
                break;
            }
            case TransformProperty::Rotation:
            case TransformProperty::LocalRotation: {
                // The ends are stored as rotations, so playing between them takes the shorter way:
                // a yaw of 270 degrees turns 90 the other way.
                e.startRotation = local ? tr->localRotation() : tr->rotation();
                Vec3 startEuler = Math::ToEuler(e.startRotation);
                // A relative turn adds to the Euler angles: a yaw offset turns about the up axis.
                e.endRotation = Math::Euler(e.relative ? startEuler + input : input);
                distance = Math::Angle(e.startRotation, e.endRotation);
                break;
            }
            case TransformProperty::LookAt: {
                // The direction is taken once, from the position at the start, and later movement
                // is not followed. A point practically at the transform gives no direction, so the
                // rotation is left as it is. The relative setting has no effect here.
                e.startRotation = tr->rotation();
                Vec3 toPoint = input - tr->position();
                e.endRotation = glm::length(toPoint) > 1e-6f ? Math::LookRotation(toPoint, Vec3(e.extra))
                                                             : e.startRotation;
                distance = Math::Angle(e.startRotation, e.endRotation);
                break;
            }
            case TransformProperty::Scale: {
                Vec3 s = tr->localScale();
                e.start = Vec4(s, 0.0f);
                e.end = Vec4(e.relative ? s + input : input, 0.0f);
                distance = glm::length(Vec3(e.end) - s);
                break;
            }
            case TransformProperty::PunchScale: {
                e.start = Vec4(tr->localScale(), 0.0f);
                e.end = e.start;
                // Start and end are the same, so the strength of the punch serves as the distance.
                distance = glm::length(input);
                break;
            }
        }
    }
    if (e.speedBased) {
        // Until now the duration field held the speed: a distance of 10 at speed 4 becomes 2.5
        // seconds. The negated comparison also catches NaN.
        float speed = e.duration;
        if (!(speed > 0.0f) || !std::isfinite(speed)) {
            Log::Warning("tweens: a speed-based tween has speed {}; it ends at once", speed);
            e.duration = 0;
        } else {
            e.duration = distance / speed;
        }
    }
}

// Writes the value for an eased progress, which may lie outside 0..1 for eases that overshoot.
void Tweens::Apply(Entry& e, float eased) {
    if (e.kind == Entry::Kind::Value) {
        if (e.setter) e.setter(LerpExact(e.start, e.end, eased));
        return;
    }
    Transform* tr = e.transform;
    TransformProperty p = e.property;
    bool local = IsLocal(p);
    switch (p) {
        case TransformProperty::Position:
        case TransformProperty::LocalPosition: {
            Vec3 v(LerpExact(e.start, e.end, eased));
            local ? tr->SetLocalPosition(v) : tr->SetPosition(v);
            break;
        }
        case TransformProperty::PositionX:
        case TransformProperty::PositionY:
        case TransformProperty::PositionZ:
        case TransformProperty::LocalPositionX:
        case TransformProperty::LocalPositionY:
        case TransformProperty::LocalPositionZ: {
            // Reads the current vector and replaces one component, so separate tweens can drive
            // the other axes at the same time.
            Vec3 v = local ? tr->localPosition() : tr->position();
            v[AxisOf(p)] = LerpExact(e.start, e.end, eased).x;
            local ? tr->SetLocalPosition(v) : tr->SetPosition(v);
            break;
        }
        case TransformProperty::Rotation:
        case TransformProperty::LocalRotation:
        case TransformProperty::LookAt: {
            // The stored ends are used directly, so the final rotation carries no rounding from
            // the blend.
            Quat q = eased == 1.0f   ? e.endRotation
                     : eased == 0.0f ? e.startRotation
                                     : SlerpUnclamped(e.startRotation, e.endRotation, eased);
            local ? tr->SetLocalRotation(q) : tr->SetRotation(q);
            break;
        }
        case TransformProperty::Scale:
            tr->SetLocalScale(Vec3(LerpExact(e.start, e.end, eased)));
            break;
        case TransformProperty::Jump:
        case TransformProperty::LocalJump: {
            Vec3 v(LerpExact(e.start, e.end, eased));
            // Each jump is a parabola of the jump power's height over its share of the progress.
            int jumps = std::max(1, static_cast<int>(e.extra.y));
            // With 2 jumps of power 3, progress 0.25 gives u 0.5 and f 0.5, the top of the first
            // arc at +3; progress 0.5 is back at +0. Clamping affects the arc only, while the
            // straight path may still overshoot.
            float u = Math::Clamp01(eased) * static_cast<float>(jumps);
            // At progress 1, u equals the number of jumps; capping k keeps that in the last arc,
            // where f is 1 and the height 0.
            float k = std::min(std::floor(u), static_cast<float>(jumps - 1));
            float f = u - k;
            v.y += e.extra.x * 4.0f * f * (1.0f - f);
            local ? tr->SetLocalPosition(v) : tr->SetPosition(v);
            break;
        }
        case TransformProperty::PunchScale: {
            float vibrato = std::max(1.0f, e.extra.x);
            // Vibrato counts half waves, and the second factor fades them out. With vibrato 10,
            // progress 0.05 gives 0.95 and progress 0.15 gives -0.85, which elasticity then
            // scales.
            float wave = std::sin(eased * vibrato * Math::PI) * (1.0f - eased);
            if (wave < 0.0f) wave *= e.extra.y;  // elasticity
            tr->SetLocalScale(eased >= 1.0f ? Vec3(e.start) : Vec3(e.start) + Vec3(e.input) * wave);
            break;
        }
    }
}

// ---------------------------------------------------------------- making

Tween Tweens::MakeFloat(std::function<float()> getter, std::function<void(float)> setter, float endValue,
                        float duration) {
    uint32_t slot = Allocate(false);
    Entry& e = *slots_[slot];
    // An empty function is left unwrapped: a lambda around it would count as set, and calling it
    // would throw.
    if (getter) e.getter = [g = std::move(getter)] { return Vec4(g(), 0.0f, 0.0f, 0.0f); };
    if (setter) e.setter = [s = std::move(setter)](const Vec4& v) { s(v.x); };
    e.input = Vec4(endValue, 0.0f, 0.0f, 0.0f);
    // Negative and NaN durations become 0, so the tween ends on the first step after its delay.
    e.duration = std::max(0.0f, duration);
    return HandleOf(slot);
}

Tween Tweens::MakeVec2(std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 endValue,
                       float duration) {
    uint32_t slot = Allocate(false);
    Entry& e = *slots_[slot];
    if (getter) e.getter = [g = std::move(getter)] { return Vec4(g(), 0.0f, 0.0f); };
    if (setter) e.setter = [s = std::move(setter)](const Vec4& v) { s(Vec2(v)); };
    e.input = Vec4(endValue, 0.0f, 0.0f);
    e.duration = std::max(0.0f, duration);
    return HandleOf(slot);
}

Tween Tweens::MakeVec3(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 endValue,
                       float duration) {
    uint32_t slot = Allocate(false);
    Entry& e = *slots_[slot];
    if (getter) e.getter = [g = std::move(getter)] { return Vec4(g(), 0.0f); };
    if (setter) e.setter = [s = std::move(setter)](const Vec4& v) { s(Vec3(v)); };
    e.input = Vec4(endValue, 0.0f);
    e.duration = std::max(0.0f, duration);
    return HandleOf(slot);
}

Tween Tweens::MakeVec4(std::function<Vec4()> getter, std::function<void(Vec4)> setter, Vec4 endValue,
                       float duration) {
    uint32_t slot = Allocate(false);
    Entry& e = *slots_[slot];
    if (getter) e.getter = std::move(getter);
    if (setter) e.setter = [s = std::move(setter)](const Vec4& v) { s(v); };
    e.input = endValue;
    e.duration = std::max(0.0f, duration);
    return HandleOf(slot);
}

Tween Tweens::MakeTransform(Transform* transform, TransformProperty property, Vec3 endValue, float duration,
                            Vec4 extra) {
    if (!transform) {
        Log::Error("tweens: a transform tween was asked for without a transform");
        return {};
    }
    uint32_t slot = Allocate(false);
    Entry& e = *slots_[slot];
    e.kind = Entry::Kind::Transform;
    e.property = property;
    e.transform = transform;
    e.owner = transform->gameObject();
    // Counted apart from the link, so linking to another object later does not drop the
    // transform's own.
    if (e.owner) ++linked_[e.owner];
    e.target = transform;
    e.input = Vec4(endValue, 0.0f);
    e.extra = extra;
    e.duration = std::max(0.0f, duration);
    return HandleOf(slot);
}

Sequence Tweens::MakeSequence() {
    // With nothing placed in it the duration is 0, so an empty sequence completes the first time
    // it is played.
    uint32_t slot = Allocate(true);
    return Sequence(serial_, slot, slots_[slot]->generation);
}

// ---------------------------------------------------------------- control

void Tweens::CompleteEntry(uint32_t slot) {
    Entry& e = *slots_[slot];
    if (!e.alive || e.completing) return;
    e.completing = true;
    // A tween still in its delay has no end value yet, and a speed-based one has no duration, so
    // this must come before Length() is read.
    if (!e.started) Startup(e);
    if (!e.alive) return;
    // A tween that loops for ever completes at the end of the loop it is in.
    if (e.loops < 0) e.loops = e.loopIndex + 1;
    const uint32_t generation = e.generation;
    // Runs through the remaining passes to the very end, so a sequence's pending callbacks fire on
    // the way.
    Goto(slot, e.Length(), 0.0);
    if (Alive(slot, generation)) KillEntry(slot);  // a tween in a sequence ends here too
}

int Tweens::KillTarget(const void* target, bool complete) {
    if (!target) return 0;
    // Handles are gathered first because completing runs callbacks that can create or end tweens.
    // Tweens inside sequences are matched too.
    std::vector<Tween> hit;
    for (uint32_t slot = 0; slot < slots_.size(); ++slot) {
        const Entry& e = *slots_[slot];
        if (e.alive && e.target == target) hit.push_back(HandleOf(slot));
    }
    int killed = 0;
    for (Tween& t : hit) {
        if (!Resolve(t)) continue;  // ended by an earlier one's callback
        complete ? CompleteEntry(t.slot_) : KillEntry(t.slot_);
        ++killed;
    }
    return killed;
}

int Tweens::KillEverything(bool complete) {
    std::vector<Tween> hit;
    for (uint32_t slot = 0; slot < slots_.size(); ++slot) {
        const Entry& e = *slots_[slot];
        // Only roots are gathered; each sequence ends its own tweens.
        if (e.alive && e.parent == Entry::NONE) hit.push_back(HandleOf(slot));
    }
    int killed = 0;
    for (Tween& t : hit) {
        if (!Resolve(t)) continue;
        complete ? CompleteEntry(t.slot_) : KillEntry(t.slot_);
        ++killed;
    }
    return killed;
}

// A paused tween does not count, but one waiting out its delay does.
bool Tweens::IsTweening(const void* target) const {
    if (!target) return false;
    for (const auto& e : slots_)
        if (e->alive && e->target == target && !e->paused) return true;
    return false;
}

// Hands a tween over to a sequence and lays it on the timeline. Appending 1 and 2 seconds puts
// them at 0 and 1 with length 3; a Join then starts at 1 too. Inserting 1 second at 5 makes the
// length 6, which is where the next Append goes.
void Tweens::Place(Sequence& sequence, Tween tween, Placement placement, double at) {
    Entry* seq = Resolve(sequence);
    Entry* child = Resolve(tween);
    if (!seq || !seq->isSequence()) return;
    if (!child) {
        Log::Warning("tweens: a tween that has ended cannot join a sequence");
        return;
    }
    if (child == seq || child->parent != Entry::NONE) {
        Log::Warning("tweens: a tween already in a sequence cannot join another");
        return;
    }
    // Walks up through the parents, since a cycle would make Goto call itself without end.
    for (uint32_t p = seq->parent; p != Entry::NONE; p = slots_[p]->parent)
        if (slots_[p].get() == child) {
            Log::Warning("tweens: a sequence cannot hold a sequence it is part of");
            return;
        }
    if (child->speedBased) {
        Log::Warning("tweens: a speed-based tween has no duration to lay out; it plays on its own");
        return;
    }
    if (child->started) Log::Warning("tweens: a tween that has started joins a sequence; it restarts in it");
    if (child->loops < 0) {
        Log::Warning("tweens: a tween that loops for ever plays one loop in a sequence");
        child->loops = 1;
    }
    // From here on OnPhase skips the tween and drops it from its list; only the sequence moves it.
    child->parent = sequence.slot_;
    child->position = 0;
    Entry::Item item;
    item.slot = tween.slot_;
    item.generation = tween.generation_;
    // Copied once, so the layout rests on the delay, duration and loops as they stand at this
    // call.
    item.length = child->Length();
    switch (placement) {
        case Placement::Append:
            item.at = seq->length;
            break;
        case Placement::Join:
            item.at = seq->lastStart;
            break;
        case Placement::Insert:
            item.at = std::max(0.0, at);
            break;
        case Placement::Prepend:
            // Everything already placed moves later to make room, and a following Join starts at 0
            // beside the new tween.
            for (Entry::Item& other : seq->items) other.at += item.length;
            seq->length += item.length;
            item.at = 0;
            break;
    }
    seq->lastStart = item.at;
    seq->length = std::max(seq->length, item.at + item.length);
    seq->duration = static_cast<float>(seq->length);
    seq->items.push_back(std::move(item));
}

// ---------------------------------------------------------------- shorthands

Tween Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float endValue,
                 float duration) {
    Tweens* t = Current();
    return t ? t->MakeFloat(std::move(getter), std::move(setter), endValue, duration) : Tween();
}
Tween Tweens::To(std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 endValue,
                 float duration) {
    Tweens* t = Current();
    return t ? t->MakeVec2(std::move(getter), std::move(setter), endValue, duration) : Tween();
}
Tween Tweens::To(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 endValue,
                 float duration) {
    Tweens* t = Current();
    return t ? t->MakeVec3(std::move(getter), std::move(setter), endValue, duration) : Tween();
}
Tween Tweens::To(std::function<Vec4()> getter, std::function<void(Vec4)> setter, Vec4 endValue,
                 float duration) {
    Tweens* t = Current();
    return t ? t->MakeVec4(std::move(getter), std::move(setter), endValue, duration) : Tween();
}
Sequence Tweens::NewSequence() {
    Tweens* t = Current();
    return t ? t->MakeSequence() : Sequence();
}
int Tweens::Kill(const void* target, bool complete) {
    // Looks the world up directly instead of through Current(), so killing with no world running
    // logs no error and returns 0.
    Tweens* t = World::Current() ? &World::Current()->Get<Tweens>() : nullptr;
    return t ? t->KillTarget(target, complete) : 0;
}
int Tweens::KillAll(bool complete) {
    Tweens* t = World::Current() ? &World::Current()->Get<Tweens>() : nullptr;
    return t ? t->KillEverything(complete) : 0;
}
void Tweens::SetCapacity(int tweens, int sequences) {
    if (Tweens* t = Current()) t->SetCapacities(tweens, sequences);
}

}  // namespace bf
