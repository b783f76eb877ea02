#include "platform/engine/Random.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

std::uint32_t Random::Below(std::uint32_t span) {
  if (span == 0) return 0;
  // Multiply-and-shift maps a 32-bit draw onto [0, span); the few low products that would
  // favour some results are drawn again, so every result is equally likely.
  std::uint64_t m = std::uint64_t{Next()} * span;
  auto low = static_cast<std::uint32_t>(m);
  if (low < span) {
    const std::uint32_t threshold = (0u - span) % span;
    while (low < threshold) {
      m = std::uint64_t{Next()} * span;
      low = static_cast<std::uint32_t>(m);
    }
  }
  return static_cast<std::uint32_t>(m >> 32);
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  // The span of two ints always fits in 32 unsigned bits.
  const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
  return static_cast<int>(static_cast<std::int64_t>(min) + Below(span));
}

float Random::Range(float min, float max) {
  if (max < min) std::swap(min, max);
  if (max == min) return min;
  // Draw on a 2^24 grid that includes both ends, so max itself is reachable.
  constexpr std::uint32_t kSteps = 1u << 24;
  const float t = static_cast<float>(Below(kSteps + 1)) / static_cast<float>(kSteps);
  const float width = max - min;
  // Ranges wider than the largest float are spanned in double instead.
  const float drawn =
      std::isfinite(width) ? min + width * t : static_cast<float>(min + (static_cast<double>(max) - min) * t);
  return std::clamp(drawn, min, max);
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
