#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

// The game's frame: x right, y up, z forward (left-handed). Euler angles are degrees,
// applied z first, then x, then y. A positive yaw turns forward towards right.
namespace bf {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

namespace Math {

inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float DEG2RAD = PI / 180.0f;
inline constexpr float RAD2DEG = 180.0f / PI;

inline const Vec3 FORWARD{0, 0, 1};
inline const Vec3 UP{0, 1, 0};
inline const Vec3 RIGHT{1, 0, 0};

Quat Identity();
// Rotation from Euler angles in degrees (z, then x, then y).
Quat Euler(const Vec3& degrees);
inline Quat Euler(float x, float y, float z) { return Euler(Vec3(x, y, z)); }
// Euler angles in degrees, each in [0, 360).
Vec3 ToEuler(const Quat& q);
Quat AngleAxis(float degrees, const Vec3& axis);
// Rotation whose forward is `forward` and whose up is as close to `up` as possible.
Quat LookRotation(const Vec3& forward, const Vec3& up = UP);
// Normalised linear interpolation, along the shorter arc; t clamped to [0, 1].
Quat Nlerp(const Quat& a, const Quat& b, float t);
Quat Slerp(const Quat& a, const Quat& b, float t);
// Angle in degrees between two rotations.
float Angle(const Quat& a, const Quat& b);
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);

float Clamp01(float v);
float Lerp(float a, float b, float t);
float LerpUnclamped(float a, float b, float t);
float InverseLerp(float a, float b, float v);
float MoveTowards(float current, float target, float maxDelta);
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta);
// Shortest difference between two angles in degrees, in (-180, 180].
float DeltaAngle(float current, float target);
bool Approximately(float a, float b);
// Rounds half to even, the way the game's prices round.
int RoundToInt(float v);

}  // namespace Math
}  // namespace bf
