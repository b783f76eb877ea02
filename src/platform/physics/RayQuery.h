#pragma once
// Parameters of a ray cast, made on the World or through the PhysicsModule (Raycast, RaycastAll).
#include "platform/math/Math.h"
#include "platform/physics/BodyId.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/QueryTriggerInteraction.h"

#include <limits>
#include <span>

namespace physics {

struct RayQuery {
  math::Vec3 origin{0, 0, 0};
  math::Vec3 direction = math::kForward;  // any length; a zero or non-finite direction hits nothing
  float maxDistance = std::numeric_limits<float>::infinity();
  LayerMask layerMask = kAllLayers;
  QueryTriggerInteraction triggers = QueryTriggerInteraction::kUseGlobal;
  // Bodies passed over (the caster's own: Collider::body()); must outlive the call.
  std::span<const BodyId> ignore = {};
};

}  // namespace physics
