#pragma once
// Parameters of a sphere overlap, made on the World or through the PhysicsModule.
#include "platform/math/Math.h"
#include "platform/physics/BodyId.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/QueryTriggerInteraction.h"

#include <span>

namespace physics {

struct OverlapQuery {
  math::Vec3 center{0, 0, 0};
  float radius = 0.5f;
  LayerMask layerMask = kAllLayers;
  QueryTriggerInteraction triggers = QueryTriggerInteraction::kUseGlobal;
  std::span<const BodyId> ignore = {};
};

}  // namespace physics
