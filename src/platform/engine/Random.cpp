#include "platform/engine/Random.h"

namespace engine {

int Random::Range(int min, int max) {
  if (max <= min) return min;
  std::uniform_int_distribution<long long> d(min, static_cast<long long>(max) - 1);
  return static_cast<int>(d(gen_));
}

float Random::Range(float min, float max) {
  if (max < min) std::swap(min, max);
  if (max == min) return min;
  // Draw on a 2^24 grid that includes both ends, so max itself is reachable.
  std::uniform_int_distribution<std::uint32_t> d(0, 1u << 24);
  float t = static_cast<float>(d(gen_)) / static_cast<float>(1u << 24);
  return min + (max - min) * t;
}

math::Vec3 Random::InsideUnitSphere() {
  for (;;) {
    math::Vec3 v(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    if (glm::dot(v, v) <= 1.0f) return v;
  }
}

math::Vec2 Random::InsideUnitCircle() {
  for (;;) {
    math::Vec2 v(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    if (glm::dot(v, v) <= 1.0f) return v;
  }
}

math::Vec3 Random::OnUnitSphere() {
  for (;;) {
    math::Vec3 v = InsideUnitSphere();
    float len = glm::length(v);
    if (len > 1e-3f) return v / len;
  }
}

}  // namespace engine
