#pragma once
// Parameters of a sphere overlap made through the PhysicsModule.
#include <span>

#include "platform/math/Math.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/QueryTriggerInteraction.h"

namespace physics {

class Collider;

struct OverlapSphereParams {
  math::Vec3 center{0, 0, 0};
  float radius = 0.5f;
  LayerMask layerMask = kAllLayers;
  QueryTriggerInteraction triggers = QueryTriggerInteraction::kUseGlobal;
  std::span<Collider* const> ignore = {};
};

}  // namespace physics
