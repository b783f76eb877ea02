#pragma once
// The engine's rendering quality level: 0 low, 3 medium, 5 high (the levels the settings screen offers;
// 1, 2 and 4 are valid in between). The game reads the level for its own effect budget; the front end
// derives what it can afford from it.
#include <algorithm>

namespace render {

struct Quality {
  static constexpr int kLow = 0;
  static constexpr int kMedium = 3;
  static constexpr int kHigh = 5;

  int level = kHigh;

  // Clamped to 0..5. Takes effect at once (no expensive changes: nothing is reloaded or rebuilt).
  void SetLevel(int value) { level = std::clamp(value, kLow, kHigh); }
  // What the front end does at this level.
  bool Shadows() const { return level >= kMedium; }
  bool PerPixelLighting() const { return level >= kMedium; }
  int MaxLights() const { return level >= kHigh ? 8 : level >= kMedium ? 4 : 2; }
};

}  // namespace render
