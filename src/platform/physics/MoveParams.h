#pragma once
// Parameters of a character move (World::MoveCharacter).
#include "platform/physics/LayerMask.h"

namespace physics {

struct MoveParams {
  float stepOffset = 0.3f;           // tallest ledge walked onto without jumping (m)
  float slopeLimitDeg = 45;          // steepest ground stood on and walked up
  float skinWidth = 0.02f;           // gap kept between the capsule and what it touches (m)
  LayerMask layerMask = kAllLayers;  // layers the capsule collides with
};

}  // namespace physics
