#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace bf {

// What a transform tween drives (see TransformTweens.h for the factories).
enum class TransformProperty {
    Position,
    PositionX,
    PositionY,
    PositionZ,
    LocalPosition,
    LocalPositionX,
    LocalPositionY,
    LocalPositionZ,
    Rotation,       // to Euler angles, the shortest way
    LocalRotation,  // to local Euler angles, the shortest way
    LookAt,         // rotation that faces a world point
    Scale,          // local scale
    Jump,           // world position, with jumps added in y
    LocalJump,
    PunchScale,  // local scale shaken about its start, ending where it began
};

// The world's tween engine. Every tween advances in the Tweens phase of the frame (after the
// routines, before the animation events).
//
// Timing: a tween made before or during a frame's Tweens phase first advances in that phase,
// by that frame's dt; one made later in the frame (LateUpdate, or a tween callback) first
// advances in the next frame. A tween of d seconds therefore ends in its ceil(d / dt)-th
// advance: 0.5 s at 1/60 s is exactly 30 frames (time is summed in double and a remainder
// under a thousandth of a frame counts as reached, so float steps never leave it a frame short).
// A duration of 0 ends in the first advance. The start value is read at the first advance
// after the delay, or by Complete() if that comes first.
class Tweens : public Subsystem {
  public:
    // Tweens that name no easing use this one.
    static constexpr Ease DEFAULT_EASE = Ease::OutQuad;
    static constexpr int DEFAULT_TWEEN_CAPACITY = 200;
    static constexpr int DEFAULT_SEQUENCE_CAPACITY = 50;

    explicit Tweens(World& world);
    ~Tweens() override;
    Tweens(const Tweens&) = delete;
    Tweens& operator=(const Tweens&) = delete;

    void OnPhase(Phase phase, float dt) override;
    void OnObjectDestroyed(GameObject* go) override;

    // ---- making tweens in this world
    Tween MakeFloat(std::function<float()> getter, std::function<void(float)> setter, float endValue,
                    float duration);
    Tween MakeVec2(std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 endValue,
                   float duration);
    Tween MakeVec3(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 endValue,
                   float duration);
    Tween MakeVec4(std::function<Vec4()> getter, std::function<void(Vec4)> setter, Vec4 endValue,
                   float duration);
    // `extra`: Jump (power, jumps), LookAt (world up), PunchScale (vibrato, elasticity).
    Tween MakeTransform(Transform* transform, TransformProperty property, Vec3 endValue, float duration,
                        Vec4 extra = Vec4(0.0f));
    Sequence MakeSequence();

    // ---- control
    // Kills every tween with this target; returns how many.
    int KillTarget(const void* target, bool complete = false);
    int KillEverything(bool complete = false);
    bool IsTweening(const void* target) const;
    // The number of simultaneous tweens and sequences the pools hold before they grow.
    void SetCapacities(int tweens, int sequences);
    int tweenCapacity() const { return tweenCapacity_; }
    int sequenceCapacity() const { return sequenceCapacity_; }
    int activeTweens() const { return activeTweens_; }
    int activeSequences() const { return activeSequences_; }

    // ---- shorthands on the current world (they log an error and do nothing without one)
    static Tweens* Current();
    static Tween To(std::function<float()> getter, std::function<void(float)> setter, float endValue,
                    float duration);
    static Tween To(std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 endValue,
                    float duration);
    static Tween To(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 endValue,
                    float duration);
    static Tween To(std::function<Vec4()> getter, std::function<void(Vec4)> setter, Vec4 endValue,
                    float duration);
    static Sequence NewSequence();
    static int Kill(const void* target, bool complete = false);
    static int KillAll(bool complete = false);
    static void SetCapacity(int tweens, int sequences);

  private:
    friend class Tween;
    friend class Sequence;
    struct Entry;
    enum class Placement { Append, Join, Insert, Prepend };

    static Tweens* FromSerial(uint32_t serial);
    Entry* Resolve(const Tween& handle) const;
    bool Alive(uint32_t slot, uint32_t generation) const;
    uint32_t Allocate(bool sequence);
    Tween HandleOf(uint32_t slot) const;
    void Link(Entry& e, GameObject* object);
    void Unlink(GameObject* object);
    void KillEntry(uint32_t slot);
    void CompleteEntry(uint32_t slot);
    void FreeEnded();

    // Playing: `to` is the entry's own time, its delay included. Each returns false once the
    // entry has ended (or its callbacks killed it), so the caller stops touching it.
    bool Goto(uint32_t slot, double to, double tolerance);
    bool PlaceInLoop(uint32_t slot, double t, bool backwards, double tolerance);
    bool GotoTimeline(uint32_t slot, double time, double tolerance);
    bool BeginPass(uint32_t slot, double tolerance);
    void Startup(Entry& e);
    void Apply(Entry& e, float eased);
    void Place(Sequence& sequence, Tween tween, Placement placement, double at);

    uint32_t serial_;
    std::vector<std::unique_ptr<Entry>> slots_;  // entries never move, so callbacks may add tweens
    std::vector<uint32_t> freeSlots_;
    std::vector<uint32_t> ended_;    // freed at the end of the Tweens phase, never inside a callback
    std::vector<uint32_t> playing_;  // root tweens and sequences, in the order they were made
    std::unordered_map<const GameObject*, int> linked_;  // objects whose destruction kills tweens
    int tweenCapacity_ = DEFAULT_TWEEN_CAPACITY;
    int sequenceCapacity_ = DEFAULT_SEQUENCE_CAPACITY;
    int activeTweens_ = 0;
    int activeSequences_ = 0;
};

}  // namespace bf
