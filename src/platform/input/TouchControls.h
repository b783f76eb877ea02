#pragma once
// The on-screen controls of a touch shooter: a move stick, a look-drag area and round buttons, turning
// fingers into move, look and button input.
//
// Contract:
// - Each finger is given one role when it comes down and keeps it until it is lifted: the first visible
//   button whose circle holds it, else the stick when it lands in the stick's start area, else looking when
//   it lands in the look area, else nothing. Any number of fingers work at once (stick + fire + look).
// - Sample() is called once per frame (InputSystem::BeginFrame does) and reports what happened since the
//   previous call: the stick's deflection now, the look travel accumulated since, each button held now and
//   each button that went down since (so a tap shorter than a frame still counts).
// - A mouse may act as one finger (InputSystem forwards it with id kMouseTouchId).
// - Events before SetScreenSize() use 1280×720.
#include "platform/input/Button.h"
#include "platform/input/TouchLayout.h"
#include "platform/math/Math.h"

#include <array>
#include <optional>
#include <vector>

namespace input {

class TouchControls {
 public:
  struct Frame {
    math::Vec2 move{0, 0};  // x right, y forward, length at most 1
    math::Vec2 look{0, 0};  // look counts, x right, y up
    std::array<bool, kButtonCount> held{};
    std::array<bool, kButtonCount> wentDown{};
  };

  explicit TouchControls(TouchLayout layout = {});

  const TouchLayout& Layout() const { return layout_; }
  // Replaces the layout; fingers down keep their roles except on buttons that are gone or hidden.
  void SetLayout(TouchLayout layout);
  // Shows or hides a button of the layout (the framework hides the fire button under auto-fire). A finger
  // holding a button that is hidden lets go of it. A button the layout lacks is ignored.
  void SetButtonVisible(Button button, bool visible);

  void SetScreenSize(float width, float height);

  void TouchDown(int id, math::Vec2 position);  // pixels, origin top-left
  void TouchMove(int id, math::Vec2 position);
  void TouchUp(int id, math::Vec2 position);
  // Lifts every finger (focus lost, controls switched off).
  void ReleaseAll();

  Frame Sample();

  // For drawing: whether a finger holds the button now.
  bool Held(Button button) const;
  // For drawing: the stick's origin in pixels while a finger holds it, and its deflection (x right, y down
  // in screen terms, length at most 1, before the dead zone).
  std::optional<math::Vec2> StickOrigin() const;
  math::Vec2 StickDeflection() const;

  math::Vec2 ToPixels(math::Vec2 fraction) const { return {fraction.x * width_, fraction.y * height_}; }
  float RadiusToPixels(float radius) const { return radius * height_; }

 private:
  enum class Role { kNone, kStick, kLook, kButton };
  struct Finger {
    int id = 0;
    Role role = Role::kNone;
    Button button = Button::kFire;
    math::Vec2 position{0, 0};
    math::Vec2 origin{0, 0};
  };

  Finger* FindFinger(int id);
  const Finger* StickFinger() const;
  bool LooksWhileHeld(const Finger& finger) const;

  TouchLayout layout_;
  float width_ = 1280;
  float height_ = 720;
  std::vector<Finger> fingers_;
  std::array<bool, kButtonCount> wentDown_{};
  math::Vec2 lookAccum_{0, 0};
};

}  // namespace input
