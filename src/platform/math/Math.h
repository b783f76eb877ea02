#pragma once
// Vectors, rotations and the smoothing helpers the game and the framework share (on glm).
//
// Conventions: right-handed, +Y up, the camera and every object look along +Z ("forward"), +X is
// right. Euler angles are in degrees, applied Z, then X, then Y (yaw last), like a shooter camera:
// pitch (X) and yaw (Y) compose without roll creeping in.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace math {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(const Color&, const Color&) = default;
};

inline constexpr Vec3 kForward{0, 0, 1};
inline constexpr Vec3 kUp{0, 1, 0};
inline constexpr Vec3 kRight{1, 0, 0};
inline constexpr float kDegToRad = 0.017453292519943295f;
inline constexpr float kRadToDeg = 57.29577951308232f;

inline Quat Identity() { return Quat(1, 0, 0, 0); }

// Rotation from Euler angles in degrees (see the convention above).
inline Quat Euler(const Vec3& degrees) {
  Quat qx = glm::angleAxis(degrees.x * kDegToRad, kRight);
  Quat qy = glm::angleAxis(degrees.y * kDegToRad, kUp);
  Quat qz = glm::angleAxis(degrees.z * kDegToRad, kForward);
  return qy * qx * qz;
}
inline Quat Euler(float x, float y, float z) { return Euler(Vec3(x, y, z)); }

// Euler angles in degrees, each in [0, 360), of a rotation made by Euler().
inline Vec3 ToEuler(const Quat& q) {
  Vec3 f = q * kForward;
  Vec3 u = q * kUp;
  float pitch = std::asin(std::clamp(-f.y, -1.0f, 1.0f));
  float yaw = std::atan2(f.x, f.z);
  // Roll: compare the rotated up with the up of the same pitch and yaw without roll.
  Quat noRoll = glm::angleAxis(yaw, kUp) * glm::angleAxis(pitch, kRight);
  Vec3 u0 = noRoll * kUp;
  Vec3 r0 = noRoll * kRight;
  float roll = std::atan2(-glm::dot(u, r0), glm::dot(u, u0));
  auto wrap = [](float deg) {
    float w = std::fmod(deg, 360.0f);
    if (w < 0) w += 360.0f;
    if (w >= 360.0f) w -= 360.0f;
    return w;
  };
  return {wrap(pitch * kRadToDeg), wrap(yaw * kRadToDeg), wrap(roll * kRadToDeg)};
}

inline Quat LookRotation(const Vec3& forward, const Vec3& up = kUp) {
  if (glm::length(forward) < 1e-6f) return Identity();
  Vec3 f = glm::normalize(forward);
  Vec3 u = up;
  if (std::abs(glm::dot(f, glm::normalize(u))) > 0.9999f) u = std::abs(f.y) < 0.9f ? kUp : kForward;
  Vec3 r = glm::normalize(glm::cross(u, f));
  Vec3 uu = glm::cross(f, r);
  glm::mat3 m(r, uu, f);
  return glm::quat_cast(m);
}

inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * Clamp01(t); }
inline Quat Slerp(const Quat& a, const Quat& b, float t) { return glm::slerp(a, b, Clamp01(t)); }
inline float MoveTowards(float current, float target, float maxDelta) {
  if (std::abs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}
inline Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
  Vec3 d = target - current;
  float len = glm::length(d);
  if (len <= maxDelta || len < 1e-9f) return target;
  return current + d / len * maxDelta;
}
// Shortest signed difference between two angles in degrees, in (-180, 180].
inline float DeltaAngle(float from, float to) {
  float d = std::fmod(to - from, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d <= -180.0f) d += 360.0f;
  return d;
}
inline float Angle(const Quat& a, const Quat& b) {
  float d = std::min(std::abs(glm::dot(a, b)), 1.0f);
  return 2.0f * std::acos(d) * kRadToDeg;
}

// Critically damped spring toward `target`; `velocity` carries between calls. Never overshoots.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt,
                 float maxSpeed = 1e30f);
Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float dt,
                float maxSpeed = 1e30f);

}  // namespace math
