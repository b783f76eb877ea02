#pragma once
// One camera animation of CamAndWeapAnims: while the main camera's Animator plays the state `state`, the
// camera is offset by `position` (metres, camera axes) and turned by `angles` (degrees: x pitch down,
// y yaw right, z roll) times sin(π × t), t the state's normalized time clamped to 0..1: out and back over
// one pass. `length` is the clip length the default camera graph gives the state.
//
// Content: {"state": "CamReloadMP5", "length": 1.75, "position": [0, -0.01, 0], "angles": [4, 1, 5]}
#include <string>

#include "platform/engine/Registry.h"
#include "platform/math/Math.h"

namespace fps {

struct CamAnimCurve {
  std::string state;
  float length = 1;
  math::Vec3 position{0, 0, 0};
  math::Vec3 angles{0, 0, 0};

  static void Describe(engine::TypeBuilder<CamAnimCurve>& b) {
    b.Field("state", &CamAnimCurve::state)
        .Field("length", &CamAnimCurve::length)
        .Field("position", &CamAnimCurve::position)
        .Field("angles", &CamAnimCurve::angles);
  }
};

}  // namespace fps
