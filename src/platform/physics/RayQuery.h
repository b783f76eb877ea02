#pragma once
// Parameters of a ray cast (World::Raycast, World::RaycastAll).
#include "platform/math/Math.h"
#include "platform/physics/BodyId.h"
#include "platform/physics/LayerMask.h"

#include <limits>
#include <span>

namespace physics {

struct RayQuery {
  math::Vec3 origin{0, 0, 0};
  math::Vec3 direction = math::kForward;  // any length; a zero or non-finite direction hits nothing
  float maxDistance = std::numeric_limits<float>::infinity();
  LayerMask layerMask = kAllLayers;
  bool hitTriggers = false;
  std::span<const BodyId> ignore = {};  // bodies passed over (the caster's own body); must outlive the call
};

}  // namespace physics
