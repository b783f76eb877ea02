#pragma once
// One finger on the screen, as the snapshot reports it.
#include "platform/math/Math.h"

namespace input {

struct Touch {
  int id = 0;                      // the device's identifier, stable from down to up
  math::Vec2 position{0, 0};       // pixels, origin top-left, y down
  math::Vec2 delta{0, 0};          // movement since the previous frame, pixels
  bool pressedThisFrame = false;   // the finger came down since the previous frame
  bool releasedThisFrame = false;  // the finger was lifted since the previous frame (last report of it)
};

}  // namespace input
