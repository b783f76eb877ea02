#pragma once
// Parameters of a line cast between two points, made on the World or through the PhysicsModule.
#include "platform/math/Math.h"
#include "platform/physics/BodyId.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/QueryTriggerInteraction.h"

#include <span>

namespace physics {

struct LineQuery {
  math::Vec3 from{0, 0, 0};
  math::Vec3 to{0, 0, 0};
  LayerMask layerMask = kAllLayers;
  QueryTriggerInteraction triggers = QueryTriggerInteraction::kUseGlobal;
  std::span<const BodyId> ignore = {};
};

}  // namespace physics
