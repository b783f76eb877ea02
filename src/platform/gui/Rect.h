#pragma once
// A rectangle of the immediate-mode GUI, in pixels, origin top-left, y down.
#include "platform/math/Math.h"

namespace gui {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  // Half-open: [x, x + width) × [y, y + height), so two buttons that share an edge never both hold a point.
  bool Contains(math::Vec2 point) const {
    return point.x >= x && point.x < x + width && point.y >= y && point.y < y + height;
  }

  friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace gui
