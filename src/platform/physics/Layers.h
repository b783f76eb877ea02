#pragma once
// The scene layers with fixed meanings in Longshot's content, and a mask builder for them.
//
//   physics::LayerMaskOf({physics::kWorld, physics::kBreakable, physics::kEnemy})
//
// Content and game code agree on these numbers; every other layer is free for designers.
#include <initializer_list>

#include "platform/physics/LayerMask.h"

namespace physics {

inline constexpr int kWorld = 0;          // level geometry and world objects (mines, fruit, explosives)
inline constexpr int kBreakable = 1;      // breakable objects
inline constexpr int kIgnoreAutoAim = 2;  // left out of the auto-fire aim ray
inline constexpr int kPlayer = 11;        // the player's body
inline constexpr int kEnemy = 13;         // enemy characters and their body-part zones
inline constexpr int kNoWaterCast = 18;   // left out of the cast that continues under a water surface

// The mask with the bit of each listed layer set; a layer outside 0..31 adds nothing.
constexpr LayerMask LayerMaskOf(std::initializer_list<int> layers) {
  LayerMask mask = 0;
  for (int layer : layers)
    mask |= LayerBit(layer);
  return mask;
}

}  // namespace physics
