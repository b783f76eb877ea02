#include "platform/input/TouchControls.h"

#include "platform/input/InputSystem.h"

#include <gtest/gtest.h>

namespace input {
namespace {

constexpr float kWidth = 1000;
constexpr float kHeight = 500;

class TouchControlsTest : public ::testing::Test {
 protected:
  void SetUp() override { touch.SetScreenSize(kWidth, kHeight); }

  math::Vec2 StickCenter() const { return touch.ToPixels(touch.Layout().stick.center); }
  float StickRadius() const { return touch.RadiusToPixels(touch.Layout().stick.radius); }
  math::Vec2 ButtonCenter(Button button) const { return touch.ToPixels(touch.Layout().Find(button)->center); }
  math::Vec2 LookSpot() const { return {0.7f * kWidth, 0.3f * kHeight}; }  // on the look area, on no button

  TouchControls touch;
};

TEST_F(TouchControlsTest, StickMapsDirectionAndMagnitudeWithDeadZone) {
  const float deadZone = touch.Layout().stick.deadZone;
  const struct {
    math::Vec2 offset;  // in stick radii, screen axes (y down)
    math::Vec2 move;    // expected, y forward
  } cases[] = {
      {{0, 0}, {0, 0}},
      {{deadZone * 0.9f, 0}, {0, 0}},  // inside the dead zone
      {{0, -1}, {0, 1}},               // up the screen is forward
      {{-1, 0}, {-1, 0}},
      {{0, 3}, {0, -1}},                     // beyond the rim: full deflection, no more
      {{(1 + deadZone) / 2, 0}, {0.5f, 0}},  // halfway between the dead zone and the rim
      {{0.6f, -0.8f}, {0.6f, 0.8f}},         // a diagonal keeps its direction
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.offset.x << ", " << c.offset.y);
    touch.TouchDown(1, StickCenter());
    touch.TouchMove(1, StickCenter() + c.offset * StickRadius());
    const TouchControls::Frame frame = touch.Sample();
    EXPECT_NEAR(frame.move.x, c.move.x, 1e-4f);
    EXPECT_NEAR(frame.move.y, c.move.y, 1e-4f);
    touch.TouchUp(1, StickCenter());
    EXPECT_EQ(touch.Sample().move, math::Vec2(0, 0)) << "a lifted stick rests";
  }
}

TEST_F(TouchControlsTest, StickAndFireAtOnce) {
  touch.TouchDown(1, StickCenter());
  touch.TouchDown(2, ButtonCenter(Button::kFire));
  touch.TouchMove(1, StickCenter() + math::Vec2(0, -StickRadius()));
  TouchControls::Frame frame = touch.Sample();
  EXPECT_NEAR(frame.move.y, 1, 1e-4f);
  EXPECT_TRUE(frame.held[Index(Button::kFire)]);
  EXPECT_TRUE(frame.wentDown[Index(Button::kFire)]);

  frame = touch.Sample();
  EXPECT_TRUE(frame.held[Index(Button::kFire)]);
  EXPECT_FALSE(frame.wentDown[Index(Button::kFire)]);
  EXPECT_NEAR(frame.move.y, 1, 1e-4f);

  touch.TouchUp(2, ButtonCenter(Button::kFire));
  frame = touch.Sample();
  EXPECT_FALSE(frame.held[Index(Button::kFire)]);
  EXPECT_NEAR(frame.move.y, 1, 1e-4f) << "lifting the fire finger leaves the stick alone";
}

TEST_F(TouchControlsTest, LookDragReportsTravelSinceLastFrame) {
  const math::Vec2 start = LookSpot();
  touch.TouchDown(4, start);
  touch.TouchMove(4, start + math::Vec2(6, 0));
  touch.TouchMove(4, start + math::Vec2(10, 4));
  EXPECT_EQ(touch.Sample().look, math::Vec2(10, -4)) << "x right, y up";
  EXPECT_EQ(touch.Sample().look, math::Vec2(0, 0)) << "a still finger turns nothing";
  touch.TouchUp(4, start + math::Vec2(7, 4));
  EXPECT_EQ(touch.Sample().look, math::Vec2(-3, 0));

  // The fire button aims while it fires; the other buttons do not turn the view.
  touch.TouchDown(5, ButtonCenter(Button::kFire));
  touch.TouchMove(5, ButtonCenter(Button::kFire) + math::Vec2(20, 0));
  touch.TouchDown(6, ButtonCenter(Button::kReload));
  touch.TouchMove(6, ButtonCenter(Button::kReload) + math::Vec2(0, 30));
  const TouchControls::Frame frame = touch.Sample();
  EXPECT_EQ(frame.look, math::Vec2(20, 0));
  EXPECT_TRUE(frame.held[Index(Button::kFire)]) << "a finger keeps its role when it leaves the button";
  EXPECT_TRUE(frame.held[Index(Button::kReload)]);
}

TEST_F(TouchControlsTest, HiddenButtonIsNotHitAndLetsGo) {
  touch.TouchDown(1, ButtonCenter(Button::kFire));
  touch.Sample();
  touch.SetButtonVisible(Button::kFire, false);
  EXPECT_FALSE(touch.Sample().held[Index(Button::kFire)]);

  touch.TouchDown(2, ButtonCenter(Button::kFire));
  touch.TouchMove(2, ButtonCenter(Button::kFire) + math::Vec2(5, 0));
  const TouchControls::Frame frame = touch.Sample();
  EXPECT_FALSE(frame.wentDown[Index(Button::kFire)]);
  EXPECT_EQ(frame.look, math::Vec2(5, 0)) << "the finger falls through to the look area";
}

TEST(TouchControlsInInputSystemTest, TapAndUncapturedMouseDriveTheSnapshot) {
  InputSystem input;
  input.SetScreenSize(kWidth, kHeight);
  const math::Vec2 fire = input.Controls().ToPixels(input.Controls().Layout().Find(Button::kFire)->center);

  // A finger tap shorter than a frame still fires once.
  input.TouchDown(9, fire);
  input.TouchUp(9, fire);
  EXPECT_EQ(input.BeginFrame().fire, (ButtonState{true, true, false}));
  EXPECT_EQ(input.BeginFrame().fire, (ButtonState{false, false, true}));

  // The uncaptured mouse is one finger on the controls.
  input.MouseMove(fire);
  input.MouseButtonDown(MouseButton::kLeft);
  EXPECT_EQ(input.BeginFrame().fire, (ButtonState{true, true, false}));
  input.MouseMove(fire + math::Vec2(8, 0));
  EXPECT_EQ(input.BeginFrame().look, math::Vec2(8, 0));
  input.SetPointerCaptured(true);  // the finger ends; the captured left button fires on its own
  const InputSnapshot& s = input.BeginFrame();
  EXPECT_TRUE(s.fire.held);
  EXPECT_FALSE(s.fire.pressedThisFrame);
  EXPECT_FALSE(input.Controls().Held(Button::kFire));
}

// A press that a widget takes (the back end feeds it with toControls false) is no finger on the controls,
// though a widget sits on top of a button, and the raw pointer still reports it.
TEST(TouchControlsInInputSystemTest, APressAWidgetTakesNeverReachesTheControls) {
  InputSystem input;
  input.SetScreenSize(kWidth, kHeight);
  const math::Vec2 fire = input.Controls().ToPixels(input.Controls().Layout().Find(Button::kFire)->center);
  input.TouchDown(4, fire, false);
  const InputSnapshot& touched = input.BeginFrame();
  EXPECT_FALSE(touched.fire.held);
  EXPECT_TRUE(touched.pointer.pressedThisFrame);
  input.TouchMove(4, fire + math::Vec2(30, 0));
  input.TouchUp(4, fire + math::Vec2(30, 0));
  EXPECT_EQ(input.BeginFrame().look, math::Vec2(0, 0)) << "its travel turns nothing";

  input.MouseMove(fire);
  input.MouseButtonDown(MouseButton::kLeft, false);
  EXPECT_FALSE(input.BeginFrame().fire.held);
  input.MouseButtonUp(MouseButton::kLeft);
  input.MouseButtonDown(MouseButton::kLeft);
  EXPECT_TRUE(input.BeginFrame().fire.held) << "the same press off the widget is the controls'";
}

}  // namespace
}  // namespace input
