/*
 * Eases a value toward a target with a damped spring whose velocity the caller keeps between
 * calls.
 */
#include "platform/math/Math.h"

namespace math {

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt, float maxSpeed) {
  smoothTime = std::max(0.0001f, smoothTime);
  // Leaves `velocity` untouched and keeps the division by `dt` below from seeing zero.
  if (dt <= 0) return current;
  float omega = 2.0f / smoothTime;
  float x = omega * dt;
  // Approximates exp(-x): smoothTime 0.5 and dt 0.1 give x = 0.4 and e ≈ 0.67.
  float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float originalTo = target;
  float maxChange = maxSpeed * smoothTime;
  change = std::clamp(change, -maxChange, maxChange);
  float to = current - change;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * e;
  float out = to + (change + temp) * e;
  // Passing the real target, not the clamped `to`, snaps to it and zeroes the velocity.
  if ((originalTo - current > 0.0f) == (out > originalTo)) {
    out = originalTo;
    velocity = (out - originalTo) / dt;
  }
  return out;
}

Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float dt,
                float maxSpeed) {
  // Axes are damped independently, so `maxSpeed` limits each component, not the vector's length.
  return {SmoothDamp(current.x, target.x, velocity.x, smoothTime, dt, maxSpeed),
          SmoothDamp(current.y, target.y, velocity.y, smoothTime, dt, maxSpeed),
          SmoothDamp(current.z, target.z, velocity.z, smoothTime, dt, maxSpeed)};
}

}  // namespace math
