#pragma once
// The state of one button in one frame.

namespace input {

// Edges are relative to the previous frame's snapshot. A button that went down and up between two frames
// (a tap shorter than a frame, a wheel notch) reads pressed and released in the same frame, not held, so a
// reader that tests `pressedThisFrame` never misses it.
struct ButtonState {
  bool held = false;
  bool pressedThisFrame = false;   // down edge: not held in the previous frame, pressed in this one
  bool releasedThisFrame = false;  // up edge: held in the previous frame (or tapped in this one), up now

  friend bool operator==(const ButtonState&, const ButtonState&) = default;
};

}  // namespace input
