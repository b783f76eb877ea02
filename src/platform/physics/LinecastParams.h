#pragma once
// Parameters of a line cast between two points made through the PhysicsModule.
#include <span>

#include "platform/math/Math.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/QueryTriggerInteraction.h"

namespace physics {

class Collider;

struct LinecastParams {
  math::Vec3 from{0, 0, 0};
  math::Vec3 to{0, 0, 0};
  LayerMask layerMask = kAllLayers;
  QueryTriggerInteraction triggers = QueryTriggerInteraction::kUseGlobal;
  std::span<Collider* const> ignore = {};
};

}  // namespace physics
