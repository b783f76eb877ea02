/*
 * Finds a button's spot by scanning in hit-test order, so the first match wins even when hidden;
 * null means none.
 */
#include "platform/input/TouchLayout.h"

namespace input {

TouchLayout::ButtonSpot* TouchLayout::Find(Button button) {
  for (ButtonSpot& spot : buttons) {
    if (spot.button == button) return &spot;
  }
  return nullptr;
}

const TouchLayout::ButtonSpot* TouchLayout::Find(Button button) const {
  for (const ButtonSpot& spot : buttons) {
    if (spot.button == button) return &spot;
  }
  return nullptr;
}

}  // namespace input
