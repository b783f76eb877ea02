#pragma once
// Where a text sits inside its rectangle.

namespace gui {

enum class Alignment {
  kUpperLeft,
  kUpperCenter,
  kUpperRight,
  kMiddleLeft,
  kMiddleCenter,
  kMiddleRight,
  kLowerLeft,
  kLowerCenter,
  kLowerRight,
};

}  // namespace gui
