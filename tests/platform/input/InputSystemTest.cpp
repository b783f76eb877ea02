/*
 * Checks how raw keys, mouse, touches and scripted steps become the snapshot that BeginFrame
 * returns. Events gather between calls; each BeginFrame makes one frame of them, deriving press
 * and release edges from the held state, while Current reads the present frame without moving on.
 * Tests therefore count frames exactly: one BeginFrame too many would swallow the edge being
 * looked for. Cases that must not affect each other each use an InputSystem of their own.
 */
#include "platform/input/InputSystem.h"

#include <gtest/gtest.h>

namespace input {
namespace {

ButtonState State(bool held, bool pressed, bool released) {
  return {held, pressed, released};
}

TEST(InputSystemTest, ButtonEdgesFollowTheHeldState) {
  InputSystem input;
  input.KeyDown("R");
  EXPECT_EQ(input.BeginFrame().reload, State(true, true, false));
  input.KeyDown("R");  // key repeat
  // A repeated key down while the key is held makes no second press edge.
  EXPECT_EQ(input.BeginFrame().reload, State(true, false, false));
  input.KeyUp("R");
  EXPECT_EQ(input.BeginFrame().reload, State(false, false, true));
  EXPECT_EQ(input.BeginFrame().reload, State(false, false, false));

  // Down and up between two frames: a tap reads held for one frame, then let go.
  input.KeyDown("R");
  // Both events arrive before any frame. The press is shown first and the release is put off to
  // the next frame, so a quick tap is not lost.
  input.KeyUp("R");
  EXPECT_EQ(input.BeginFrame().reload, State(true, true, false));
  EXPECT_EQ(input.BeginFrame().reload, State(false, false, true));
  EXPECT_EQ(input.BeginFrame().reload, State(false, false, false));

  // The raw key of a tap shows the same way.
  input.KeyDown("L");
  input.KeyUp("L");
  EXPECT_TRUE(input.BeginFrame().KeyHeld("L"));
  // Current looks at the frame that BeginFrame just made; a second BeginFrame here would already
  // show the release.
  EXPECT_TRUE(input.Current().KeyPressed("L"));
  EXPECT_FALSE(input.Current().KeyReleased("L"));
  EXPECT_TRUE(input.BeginFrame().KeyReleased("L"));
  EXPECT_FALSE(input.Current().KeyHeld("L"));

  // Raw keys, by name, case-insensitively.
  input.KeyDown("l");
  // The key went down as "l" and is asked for, and later let go, as "L".
  const InputSnapshot& s = input.BeginFrame();
  EXPECT_TRUE(s.KeyHeld("L"));
  EXPECT_TRUE(s.KeyPressed("L"));
  input.KeyUp("L");
  EXPECT_TRUE(input.BeginFrame().KeyReleased("L"));
  EXPECT_FALSE(input.Current().KeyHeld("L"));
}

TEST(InputSystemTest, DesktopKeyMap) {
  const std::pair<const char*, Button> bindings[] = {
      {"R", Button::kReload},          {"C", Button::kCrouch},         {"Space", Button::kJump},
      {"Left Shift", Button::kSprint}, {"Q", Button::kPreviousWeapon}, {"E", Button::kNextWeapon},
      {"F", Button::kFlashlight},      {"V", Button::kMelee},          {"B", Button::kFireMode},
      {"Escape", Button::kMenu},
  };
  for (const auto& [key, button] : bindings) {
    SCOPED_TRACE(key);
    InputSystem input;
    input.KeyDown(key);
    const InputSnapshot& s = input.BeginFrame();
    // Goes through every button, so a key that also triggers a second one fails as well.
    for (Button other : kAllButtons)
      EXPECT_EQ(s.Pressed(other), other == button) << ButtonName(other);
  }

  const struct {
    std::vector<const char*> keys;
    math::Vec2 move;
  } moves[] = {
      {{"W"}, {0, 1}},       {{"S"}, {0, -1}},
      {{"A"}, {-1, 0}},      {{"Right"}, {1, 0}},
      {{"W", "Up"}, {0, 1}},  // two keys of one direction do not add up
      {{"W", "S"}, {0, 0}},  {{"W", "D"}, {0.70710678f, 0.70710678f}},  // a diagonal is no faster
  };
  for (const auto& m : moves) {
    InputSystem input;
    for (const char* key : m.keys)
      input.KeyDown(key);
    // W with D gives (1, 1) scaled to length 1, about 0.707 on each axis, while W with S cancels
    // out to 0.
    const math::Vec2 move = input.BeginFrame().move;
    EXPECT_NEAR(move.x, m.move.x, 1e-5f) << m.keys[0];
    EXPECT_NEAR(move.y, m.move.y, 1e-5f) << m.keys[0];
  }
}

TEST(InputSystemTest, MouseIsTheShootersMouseOnlyWhileCaptured) {
  InputSystem input;
  // With the touch controls off, the mouse press cannot land on one of them, so fire can only come
  // from the mouse itself.
  input.SetTouchControlsEnabled(false);
  input.MouseMotion({10, 4});
  input.MouseButtonDown(MouseButton::kLeft);
  const InputSnapshot& loose = input.BeginFrame();
  EXPECT_EQ(loose.look, math::Vec2(0, 0));
  EXPECT_FALSE(loose.fire.held);
  EXPECT_TRUE(loose.pointer.pressedThisFrame) << "the widgets still see the mouse";
  input.MouseButtonUp(MouseButton::kLeft);
  // Uses up the release in a frame of its own, so that the captured part starts with no button
  // down.
  input.BeginFrame();

  input.SetPointerCaptured(true);
  input.MouseMotion({10, 4});
  input.MouseMotion({2, -1});
  input.MouseButtonDown(MouseButton::kLeft);
  input.MouseButtonDown(MouseButton::kRight);
  input.MouseWheel(-1);
  const InputSnapshot& s = input.BeginFrame();
  // x is 10 + 2 = 12; y is 4 - 1 = 3 with its sign turned, so -3.
  EXPECT_EQ(s.look, math::Vec2(12, -3)) << "motion adds up; screen down is look down";
  EXPECT_EQ(s.fire, State(true, true, false));
  EXPECT_EQ(s.zoom, State(true, true, false));
  EXPECT_EQ(s.nextWeapon, State(true, true, false)) << "a wheel notch is a tap";
  // Motion belongs to the frame it arrived in; with no new motion the look returns to zero.
  EXPECT_EQ(input.BeginFrame().look, math::Vec2(0, 0));
}

TEST(InputSystemTest, ScriptedStepHoldsItsFieldsAndPressesInItsFirstFrame) {
  InputSystem input;
  ScriptedInput step;
  step.fire = true;
  step.zoom = true;
  step.move = {0, 1};
  step.look = {5, 0};
  step.keys = {"L"};
  input.SetScripted(step);
  for (int frame = 0; frame < 3; ++frame) {
    SCOPED_TRACE(frame);
    const InputSnapshot& s = input.BeginFrame();
    // The expected press edge is tied to the loop index: true in frame 0, false in 1 and 2, with
    // held true throughout.
    EXPECT_EQ(s.fire, State(true, frame == 0, false));
    EXPECT_EQ(s.zoom.pressedThisFrame, frame == 0);
    EXPECT_EQ(s.KeyPressed("L"), frame == 0);
    EXPECT_TRUE(s.KeyHeld("L"));
    EXPECT_EQ(s.move, math::Vec2(0, 1));
    EXPECT_EQ(s.look, math::Vec2(5, 0)) << "look is per frame";
  }

  // The next step holds fire again: pressed anew; zoom and the key, no longer held, are released.
  ScriptedInput next;
  next.fire = true;
  next.move = {3, -2};  // out of range: clamped
  // Setting a step starts it anew by default, which is why fire gets a press edge although it was
  // held in the frame before.
  input.SetScripted(next);
  const InputSnapshot& s = input.BeginFrame();
  EXPECT_EQ(s.fire, State(true, true, false));
  EXPECT_EQ(s.zoom, State(false, false, true));
  EXPECT_TRUE(s.KeyReleased("L"));
  EXPECT_EQ(s.move, math::Vec2(1, -1));

  // A bot's continued update changes no edge of a button it keeps holding.
  input.SetScripted(next, ScriptedStart::kContinue);
  EXPECT_EQ(input.BeginFrame().fire, State(true, false, false));

  input.ClearScripted();
  const InputSnapshot& after = input.BeginFrame();
  // Clearing the script lets its buttons go, so fire gets a normal release edge.
  EXPECT_EQ(after.fire, State(false, false, true));
  EXPECT_EQ(after.move, math::Vec2(0, 0));
  EXPECT_EQ(after.look, math::Vec2(0, 0));
}

TEST(InputSystemTest, ConsumedButtonStaysSilentUntilLetGo) {
  InputSystem input;
  input.KeyDown("R");
  input.BeginFrame();
  // Acts on the present frame too: the press already reported by BeginFrame is gone from Current.
  input.Consume(Button::kReload);
  EXPECT_EQ(input.Current().reload, State(false, false, false));
  // The key is still physically down here, but the consumed button reads as not held until it is
  // let go and pressed again.
  EXPECT_EQ(input.BeginFrame().reload, State(false, false, false));
  input.KeyUp("R");
  EXPECT_EQ(input.BeginFrame().reload, State(false, false, false)) << "no release edge either";
  input.KeyDown("R");
  EXPECT_EQ(input.BeginFrame().reload, State(true, true, false)) << "a new press counts again";
}

TEST(InputSystemTest, PointerReportsFingersOldestFirst) {
  InputSystem input;
  input.SetTouchControlsEnabled(false);
  input.TouchDown(7, {100, 100});
  // The later finger has the lower id, so an order by id would put it first and fail the checks
  // below.
  input.TouchDown(3, {300, 200});
  const InputSnapshot& s = input.BeginFrame();
  ASSERT_EQ(s.pointer.touches.size(), 2u);
  EXPECT_EQ(s.pointer.touches[0].id, 7);
  EXPECT_TRUE(s.pointer.touches[1].pressedThisFrame);
  EXPECT_TRUE(s.pointer.pressedThisFrame);
  // The single pointer position follows the oldest finger, number 7.
  EXPECT_EQ(s.pointer.position, math::Vec2(100, 100));

  input.TouchMove(7, {110, 90});
  input.TouchUp(3, {300, 200});
  const InputSnapshot& next = input.BeginFrame();
  // The lifted finger is still listed in this frame, so its release can be seen.
  ASSERT_EQ(next.pointer.touches.size(), 2u);
  // (110 - 100, 90 - 100) = (10, -10): touch deltas keep the screen's y direction, unlike look,
  // which turns it round.
  EXPECT_EQ(next.pointer.touches[0].delta, math::Vec2(10, -10));
  EXPECT_FALSE(next.pointer.touches[0].pressedThisFrame);
  EXPECT_TRUE(next.pointer.touches[1].releasedThisFrame);
  EXPECT_EQ(input.BeginFrame().pointer.touches.size(), 1u) << "a lifted finger is reported once";
}

}  // namespace
}  // namespace input
