#pragma once
// Layers and layer masks: every body is on one of 32 layers; a query's mask has bit n set to reach
// bodies on layer n.
#include <cstdint>

namespace physics {

using LayerMask = std::uint32_t;

inline constexpr int kLayerCount = 32;
inline constexpr LayerMask kAllLayers = ~LayerMask{0};

// The mask of one layer; 0 for a layer outside 0..31, so a bad layer number reaches nothing.
constexpr LayerMask LayerBit(int layer) {
  return layer >= 0 && layer < kLayerCount ? LayerMask{1} << layer : LayerMask{0};
}

}  // namespace physics
