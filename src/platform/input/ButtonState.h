#pragma once
// The state of one button in one frame.

namespace input {

// Edges are relative to the previous frame's snapshot. A button that went down and up between two frames
// (a tap shorter than a frame, a click, a wheel notch) reads held and pressed in that frame and released
// in the next, so a reader of either the held state or the press never misses it.
struct ButtonState {
  bool held = false;
  bool pressedThisFrame = false;   // down edge: not held in the previous frame, pressed in this one
  bool releasedThisFrame = false;  // up edge: held in the previous frame, up now

  friend bool operator==(const ButtonState&, const ButtonState&) = default;
};

}  // namespace input
