#pragma once
// The pointer of one frame: the mouse, or on a touch screen the oldest finger, plus every finger.
#include "platform/input/Touch.h"
#include "platform/math/Math.h"

#include <vector>

namespace input {

struct PointerState {
  // The primary pointer: the oldest finger down (or lifted this frame) when there is one, else the mouse.
  math::Vec2 position{0, 0};  // pixels, origin top-left, y down
  bool down = false;
  bool pressedThisFrame = false;
  bool releasedThisFrame = false;
  float scroll = 0;  // wheel notches since the previous frame, positive away from the user

  // Fingers down this frame and those lifted since the previous one, oldest first.
  std::vector<Touch> touches;
};

}  // namespace input
