#pragma once
// What a ray, line or sphere cast hit.
#include "platform/math/Math.h"
#include "platform/physics/BodyId.h"

#include <cstdint>

namespace physics {

struct RaycastHit {
  math::Vec3 point{0, 0, 0};   // on the surface of the body hit
  math::Vec3 normal{0, 1, 0};  // unit surface normal there, facing the caster
  float distance = 0;          // how far the ray (or the sphere's centre) travelled
  BodyId body{};
  std::uint64_t userData = 0;  // the body's userData
};

}  // namespace physics
