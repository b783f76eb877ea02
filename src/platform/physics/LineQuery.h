#pragma once
// Parameters of a line cast between two points (World::Linecast).
#include "platform/math/Math.h"
#include "platform/physics/BodyId.h"
#include "platform/physics/LayerMask.h"

#include <span>

namespace physics {

struct LineQuery {
  math::Vec3 from{0, 0, 0};
  math::Vec3 to{0, 0, 0};
  LayerMask layerMask = kAllLayers;
  bool hitTriggers = false;
  std::span<const BodyId> ignore = {};
};

}  // namespace physics
