/*
 * Builds, reads and blends rotations in the left-handed frame, with the small scalar helpers that
 * go with them. Rotation work runs on glm quaternions, passing through a matrix where axes have to
 * be read or set. Nlerp, Slerp and Lerp clamp their fraction through Clamp01, and RotateTowards is
 * Angle feeding Slerp. Nothing here keeps state between calls.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

namespace bf::Math {

Quat Identity() { return Quat(1, 0, 0, 0); }

Quat AngleAxis(float degrees, const Vec3& axis) {
    return glm::angleAxis(degrees * DEG2RAD, glm::normalize(axis));
}

Quat Euler(const Vec3& d) {
    // Y, then X, then Z. Most poses turn about one or two axes: a turn of 0 is the identity and
    // is left out of the product (the axes are already unit length).
    Quat q = d.y != 0.0f ? glm::angleAxis(d.y * DEG2RAD, UP) : Quat(1, 0, 0, 0);
    if (d.x != 0.0f) q = q * glm::angleAxis(d.x * DEG2RAD, RIGHT);
    if (d.z != 0.0f) q = q * glm::angleAxis(d.z * DEG2RAD, FORWARD);
    return q;
}

// fmod keeps the sign of its input, so -90 stays -90 and is lifted to 270. The last test catches a
// tiny negative such as -1e-6, whose sum with 360 rounds to exactly 360 and has to become 0.
static float Wrap360(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    if (a >= 360.0f) a -= 360.0f;
    return a;
}

Vec3 ToEuler(const Quat& q) {
    // R = Ry * Rx * Rz; glm matrices are indexed [column][row].
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // Rounding can carry the sine just past 1, where asin would give NaN.
    float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // With pitch at 90 degrees either way, yaw and roll turn about the same line and only
        // their combination can be read back: all of it goes to y.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {Wrap360(x * RAD2DEG), Wrap360(y * RAD2DEG), Wrap360(z * RAD2DEG)};
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
    float len = glm::length(forward);
    if (len < 1e-6f) return Identity();
    Vec3 f = forward / len;
    Vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) {
        // forward parallel to up: pick any perpendicular right
        r = glm::cross(std::abs(f.y) < 0.9f ? UP : FORWARD, f);
    }
    r = glm::normalize(r);
    Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

Quat Nlerp(const Quat& a, const Quat& b, float t) {
    t = Clamp01(t);
    // q and -q are the same rotation; negating b when the dot is negative keeps the blend off the
    // long way round.
    Quat bb = glm::dot(a, b) < 0 ? -b : b;
    Quat r(a.w + (bb.w - a.w) * t, a.x + (bb.x - a.x) * t, a.y + (bb.y - a.y) * t, a.z + (bb.z - a.z) * t);
    return glm::normalize(r);
}

Quat Slerp(const Quat& a, const Quat& b, float t) { return glm::slerp(a, b, Clamp01(t)); }

float Angle(const Quat& a, const Quat& b) {
    float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    // Rotations closer than about 0.16 degrees count as equal, which makes RotateTowards land on
    // its target and never divide by zero.
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * RAD2DEG;
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle <= 0.0f) return to;
    return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }

float MoveTowards(float c, float t, float d) {
    if (std::abs(t - c) <= d) return t;
    return c + (t > c ? d : -d);
}

Vec3 MoveTowards(const Vec3& c, const Vec3& t, float d) {
    Vec3 diff = t - c;
    float len = glm::length(diff);
    if (len <= d || len < 1e-9f) return t;
    return c + diff / len * d;
}

// From 350 to 10 the raw -340 becomes 20; a raw -180 becomes 180, so a half turn has one answer.
float DeltaAngle(float current, float target) {
    float d = std::fmod(target - current, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

bool Approximately(float a, float b) {
    return std::abs(b - a) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), 1e-6f);
}

int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }

}  // namespace bf::Math
