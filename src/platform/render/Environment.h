#pragma once
// Scene-wide lighting the front end applies to everything it draws: ambient light and distance fog.
#include "platform/math/Math.h"

namespace render {

struct Environment {
  math::Color ambientColor{0.35f, 0.37f, 0.42f, 1};
  float ambientIntensity = 1;
  bool fog = false;
  math::Color fogColor{0.5f, 0.55f, 0.6f, 1};
  float fogDensity = 0.01f;  // exponential-squared fog: visibility exp(-(density * distance)^2)
};

}  // namespace render
