#pragma once
// The tween engine's own record of one tween or sequence; only the tween sources include it.
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/Tweens.h"

namespace bf {

class Transform;

struct Tweens::Entry {
    static constexpr uint32_t NONE = std::numeric_limits<uint32_t>::max();

    enum class Kind : uint8_t { Value, Transform, Sequence };

    // One step of a sequence's timeline: a tween or a callback at `at` seconds.
    struct Item {
        double at = 0;
        double length = 0;  // the tween's delay and all its loops
        uint32_t slot = NONE;
        uint32_t generation = 0;
        std::function<void()> callback;
        bool fired = false;
    };

    uint32_t generation = 1;
    bool alive = false;
    Kind kind = Kind::Value;
    TransformProperty property = TransformProperty::Position;
    uint32_t parent = NONE;  // the sequence that plays it

    // What is driven. Values of fewer than four components use the first ones.
    Transform* transform = nullptr;
    GameObject* owner = nullptr;  // the transform's object
    std::function<Vec4()> getter;
    std::function<void(const Vec4&)> setter;
    Vec4 input{0.0f};  // end value (or offset, or speed) as given
    Vec4 extra{0.0f};
    Vec4 start{0.0f};
    Vec4 end{0.0f};
    Quat startRotation{1, 0, 0, 0};
    Quat endRotation{1, 0, 0, 0};

    // Settings.
    float duration = 0;  // one loop; for a speed-based tween the speed until it starts
    float delay = 0;
    Ease ease = DEFAULT_EASE;
    float overshoot = Easing::BACK_OVERSHOOT;
    bool relative = false;
    bool speedBased = false;
    bool paused = false;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    const void* target = nullptr;
    GameObject* link = nullptr;
    std::function<void()> onComplete;
    std::function<void()> onUpdate;

    // Play state.
    bool started = false;
    bool completing = false;     // inside Complete(): its callbacks cannot complete it again
    bool completedPass = false;  // a tween in a sequence completed in this pass of it
    double position = 0;         // seconds since it was made (root) or since its place (in a sequence)
    int loopIndex = 0;

    // Sequence.
    std::vector<Item> items;
    double length = 0;
    double lastStart = 0;
    double seqTime = -1;  // where on the timeline it was last placed

    bool isSequence() const { return kind == Kind::Sequence; }
    // Its delay and every loop (one loop when it loops for ever).
    double Length() const { return delay + static_cast<double>(duration) * (loops > 1 ? loops : 1); }
};

}  // namespace bf
