#pragma once
// Where the scene is heard from: the placement of the active AudioListener (or of the main camera).
#include "platform/math/Math.h"

namespace audio {

struct ListenerPose {
  math::Vec3 position{0, 0, 0};
  math::Quat rotation{1, 0, 0, 0};  // its right axis (+x) is the right ear
};

}  // namespace audio
