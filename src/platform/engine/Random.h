#pragma once
// The engine's one random source. Seedable so that headless runs replay exactly.
// Integer ranges exclude the upper bound; float ranges include it.
//
// The generator is std::mt19937, whose output the C++ standard fixes bit for bit; the
// standard library's distributions are not fixed (libc++ and libstdc++ turn the same
// engine output into different numbers), so the ranges below are our own. One seed
// therefore plays one game on every platform and standard library.
#include <cstdint>
#include <random>

#include "platform/math/Math.h"

namespace engine {

class Random {
 public:
  explicit Random(std::uint32_t seed = 1) : gen_(seed) {}
  void Seed(std::uint32_t seed) { gen_.seed(seed); }

  // A whole number in [min, max); returns min when max <= min.
  int Range(int min, int max);
  // A number in [min, max] (either order).
  float Range(float min, float max);
  // A number in [0, 1].
  float Value() { return Range(0.0f, 1.0f); }
  math::Vec3 InsideUnitSphere();
  math::Vec2 InsideUnitCircle();
  math::Vec3 OnUnitSphere();

  // An unbiased whole number in [0, span); 0 when span is 0.
  std::uint32_t Below(std::uint32_t span);

 private:
  std::uint32_t Next() { return static_cast<std::uint32_t>(gen_()); }

  std::mt19937 gen_;
};

}  // namespace engine
