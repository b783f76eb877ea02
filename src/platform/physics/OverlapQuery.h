#pragma once
// Parameters of a sphere overlap (World::OverlapSphere).
#include "platform/math/Math.h"
#include "platform/physics/BodyId.h"
#include "platform/physics/LayerMask.h"

#include <span>

namespace physics {

struct OverlapQuery {
  math::Vec3 center{0, 0, 0};
  float radius = 0.5f;
  LayerMask layerMask = kAllLayers;
  bool hitTriggers = false;
  std::span<const BodyId> ignore = {};
};

}  // namespace physics
