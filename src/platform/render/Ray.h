#pragma once
#include "platform/math/Math.h"

namespace render {

// A half-line in world space; `direction` is of unit length.
struct Ray {
  math::Vec3 origin{0, 0, 0};
  math::Vec3 direction{0, 0, 1};

  math::Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace render
