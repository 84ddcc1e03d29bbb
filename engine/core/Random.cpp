/*
 * Draws uniform numbers and points from one 64-bit engine; each draw advances it, so a seed
 * repeats its results only for the same sequence of calls.
 */
#include "engine/core/Random.h"

#include <cmath>

#include "engine/core/World.h"

namespace bf {

float Random::Value() {
    // 24 random bits over 2^24 - 1 reach both 0 and 1 exactly.
    uint64_t bits = engine_() >> 40;
    return static_cast<float>(bits) / static_cast<float>((1u << 24) - 1u);
}

float Random::Range(float a, float b) { return a + (b - a) * Value(); }

int Random::Range(int a, int b) {
    if (b <= a) return a;
    // Taken in 64 bits, since the distance between two ints can exceed an int.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
    return static_cast<int>(a + static_cast<int64_t>(engine_() % span));
}

Vec2 Random::InsideUnitCircle() {
    float angle = Range(0.0f, 2.0f * Math::PI);
    // The square root spreads points evenly by area; a plain radius would crowd the centre.
    float r = std::sqrt(Value());
    return {r * std::cos(angle), r * std::sin(angle)};
}

Vec3 Random::InsideUnitSphere() {
    for (;;) {
        Vec3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

Random& Random::Global() {
    if (World* w = World::Current()) return w->random();
    static Random fallback(1);
    return fallback;
}

}  // namespace bf
