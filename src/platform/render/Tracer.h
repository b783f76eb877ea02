#pragma once
// A short-lived line segment (a bullet's tracer), drawn by the front end as a camera-facing strip.
#include "platform/math/Math.h"

namespace render {

struct Tracer {
  math::Vec3 start{0, 0, 0};
  math::Vec3 end{0, 0, 1};
  float width = 0.02f;
  math::Color color{1, 0.9f, 0.6f, 1};
  float lifetime = 0.05f;  // scaled seconds on screen
  float age = 0;
};

}  // namespace render
