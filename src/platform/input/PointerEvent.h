#pragma once
// One pointer event as the device delivered it, kept in arrival order for the widgets and the GUI.
#include "platform/math/Math.h"

namespace input {

struct PointerEvent {
  enum class Kind {
    kDown,
    kMove,
    kUp,
    // The press ends without a release (focus lost, the mouse captured by the shooter's mouse mode): no
    // widget may take it as a click.
    kCancel,
  };

  Kind kind = Kind::kMove;
  int id = 0;                 // a finger's id, or kMouseTouchId for the mouse
  math::Vec2 position{0, 0};  // pixels, origin top-left, y down
  // The immediate-mode GUI follows one pointer only: the mouse, or the finger that came down while no
  // other pointer was down. Widgets take every pointer.
  bool primary = false;
};

}  // namespace input
