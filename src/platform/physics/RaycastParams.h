#pragma once
// Parameters of a ray cast made through the PhysicsModule (Raycast, RaycastAll).
#include <limits>
#include <span>

#include "platform/math/Math.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/QueryTriggerInteraction.h"

namespace physics {

class Collider;

struct RaycastParams {
  math::Vec3 origin{0, 0, 0};
  math::Vec3 direction = math::kForward;  // any length; a zero or non-finite direction hits nothing
  float maxDistance = std::numeric_limits<float>::infinity();
  LayerMask layerMask = kAllLayers;
  QueryTriggerInteraction triggers = QueryTriggerInteraction::kUseGlobal;
  std::span<Collider* const> ignore = {};  // colliders passed over (the caster's own); must outlive the call
};

}  // namespace physics
