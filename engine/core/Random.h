#pragma once
#include <cstdint>
#include <random>

#include "engine/core/Math.h"

namespace bf {

// The game's random generator. Float ranges include both ends; int ranges exclude the upper end.
class Random {
public:
    explicit Random(uint64_t seed = 1) : engine_(seed) {}
    void Seed(uint64_t seed) { engine_.seed(seed); }

    // Uniform in [0, 1], both ends possible.
    float Value();
    float Range(float minInclusive, float maxInclusive);
    // Uniform in [min, max); returns min when max <= min.
    int Range(int minInclusive, int maxExclusive);
    // A point inside (or on) the unit circle.
    Vec2 InsideUnitCircle();
    Vec3 InsideUnitSphere();
    uint64_t NextSeed() { return engine_(); }

    // The current world's generator (a process-wide one when no world exists).
    static Random& Global();

private:
    std::mt19937_64 engine_;
};

}  // namespace bf
