#pragma once
// Outcome of a character move (World::MoveCharacter).
#include "platform/math/Math.h"

namespace physics {

struct MoveResult {
  bool grounded = false;         // ended standing on ground no steeper than the slope limit
  bool collidedSides = false;    // touched something beside the capsule's cylinder
  bool collidedAbove = false;    // an upward move was stopped by something above
  math::Vec3 position{0, 0, 0};  // the body's new position (its origin, not the shape centre)
};

}  // namespace physics
