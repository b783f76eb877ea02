#pragma once
// Parameters of a swept-sphere cast, made on the World or through the PhysicsModule.
#include "platform/math/Math.h"
#include "platform/physics/BodyId.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/QueryTriggerInteraction.h"

#include <limits>
#include <span>

namespace physics {

struct SphereCastQuery {
  math::Vec3 origin{0, 0, 0};  // centre of the sphere at the start
  float radius = 0.5f;
  math::Vec3 direction = math::kForward;  // any length; a zero or non-finite direction hits nothing
  float maxDistance = std::numeric_limits<float>::infinity();
  LayerMask layerMask = kAllLayers;
  QueryTriggerInteraction triggers = QueryTriggerInteraction::kUseGlobal;
  std::span<const BodyId> ignore = {};
};

}  // namespace physics
