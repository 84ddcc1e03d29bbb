#pragma once
#include <initializer_list>
#include <vector>

namespace bf {

// One key of a curve: the value at a time, with the slopes going in and out of it.
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

// A value over time drawn by a designer: cubic Hermite segments between keys sorted by time.
// An empty curve is 0 everywhere; before the first key and after the last the end values hold.
class AnimationCurve {
  public:
    AnimationCurve() = default;
    AnimationCurve(std::initializer_list<Keyframe> keys);

    // A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);

    // Adds a key with flat tangents, keeping the keys in time order; a key at the same time
    // replaces the old one.
    void AddKey(float time, float value);
    void AddKey(const Keyframe& key);
    float Evaluate(float time) const;

    const std::vector<Keyframe>& keys() const { return keys_; }
    int length() const { return static_cast<int>(keys_.size()); }

  private:
    std::vector<Keyframe> keys_;
};

}  // namespace bf
