#pragma once
#include <cstdint>
#include <functional>

#include "engine/tween/Ease.h"

namespace bf {

class GameObject;
class Tweens;

enum class LoopType {
    Restart,  // every loop plays from the start again
    Yoyo,     // every other loop plays backwards
};

// A handle to one running tween (or sequence). Handles are cheap values; one whose tween has
// ended (completed or killed), or whose world is gone, is inert: every call does nothing and
// the queries answer "not active". Settings are meant to be made right after creation, in the
// same frame; they chain:
//     DOScale(rect, 1.0f, 0.5f).SetEase(Ease::OutBack).OnComplete([] { ... });
class Tween {
  public:
    Tween() = default;

    // Easing of the progress; tweens that name none use Tweens::DEFAULT_EASE.
    Tween& SetEase(Ease ease, float overshoot = Easing::BACK_OVERSHOOT);
    // Seconds to wait before the tween starts; its start value is read when the wait ends.
    Tween& SetDelay(float seconds);
    // The end value is an offset from the start value.
    Tween& SetRelative(bool relative = true);
    // The duration given is a speed (units, or degrees, per second): the duration becomes
    // distance / speed when the tween starts.
    Tween& SetSpeedBased(bool speedBased = true);
    // loops < 0 plays for ever. A tween of n loops lasts n times its duration.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Any pointer that tweens are grouped by for Tweens::Kill(target). Transform tweens have
    // their transform as target already.
    Tween& SetTarget(const void* target);
    // The tween is killed (not completed) when this object is destroyed. Transform tweens are
    // linked to their transform's object already; getter/setter tweens that touch an object
    // should be linked to it.
    Tween& SetLink(GameObject* object);
    // Runs once when the tween reaches its end (or is completed early).
    Tween& OnComplete(std::function<void()> callback);
    // Runs after every change of value.
    Tween& OnUpdate(std::function<void()> callback);

    // Ends the tween. Without `complete` the target stays where it is and no callback runs;
    // with it the target jumps to the end and OnComplete runs.
    void Kill(bool complete = false);
    // Jumps to the end, runs OnComplete, ends the tween.
    void Complete();
    void Pause();
    void Play();

    // Not yet completed or killed.
    bool IsActive() const;
    // Active and not paused (a tween waiting out its delay is playing).
    bool IsPlaying() const;
    // Seconds played of the current loop, without the delay.
    float Elapsed() const;
    // Seconds of one loop, without the delay. A speed-based tween knows it once started.
    float Duration() const;
    float Delay() const;

    bool operator==(const Tween&) const = default;

  protected:
    friend class Tweens;
    Tween(uint32_t owner, uint32_t slot, uint32_t generation)
        : owner_(owner), slot_(slot), generation_(generation) {}

    uint32_t owner_ = 0;  // serial of the Tweens that made it; 0 for an empty handle
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace bf
