/*
 * Drives a zoomed weapon with scripted look input and checks how the turn is split between the
 * weapon holder and the camera. Input first builds up in the pivot's dead zone angles, and what no
 * longer fits turns the view. Frames have to run between a change of input and its check, because
 * the pivot and the view take it up as the engine steps. The second test leaves the option off and
 * also follows the dip of a weapon switch.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ViewModelTestSupport.h"
#include "platform/fps/WeaponPivotControl.h"

namespace vmtest {
namespace {

class PivotDeadZoneTest : public PlayerWithWeaponFixture {
 public:
  // The angle between where the weapon holder and the camera point, in degrees.
  float HolderOffCentre() const {
    // Rounding can push the dot product of two nearly equal directions just above 1, where acos
    // gives NaN; the clamp prevents that.
    const math::Vec3 a = holder->transform().forward();
    const math::Vec3 b = rig->transform().forward();
    return std::acos(std::clamp(glm::dot(a, b), -1.0f, 1.0f)) * math::kRadToDeg;
  }
};

TEST_F(PivotDeadZoneTest, ZoomedFreeAimMovesTheWeaponUntilTheEdgeThenTheView) {
  pivot->SetDeadZoneZooming(true);
  Run(30);
  controller->zoomed = true;
  Run(2);
  ASSERT_TRUE(pivot->deadZoneActive);
  EXPECT_TRUE(look->deadZoneAiming) << "the weapon casts along the holder while free aiming";
  const float side = weapon->config.horizontalDZ * pivot->deadZoneScale;
  const float up = weapon->config.verticalDZUpper * pivot->deadZoneScale;

  const float yaw0 = look->yaw;
  input::ScriptedInput turn;
  turn.look = {5, 0};
  Input(turn);
  // Just two frames, so that the angle stays short of the edge; a longer run would already turn
  // the view.
  Run(2);
  EXPECT_NEAR(look->yaw, yaw0, 1e-4f) << "inside the zone the view stands still";
  EXPECT_GT(pivot->deadZoneAngles.y, 0.5f);
  EXPECT_LT(pivot->deadZoneAngles.y, side);

  Run(40);
  EXPECT_FLOAT_EQ(pivot->deadZoneAngles.y, side) << "the weapon stops at the edge";
  EXPECT_GT(look->yaw, yaw0 + 1) << "and the view follows";

  input::ScriptedInput lookUp;
  lookUp.look = {0, 5};
  Input(lookUp);
  Run(40);
  EXPECT_FLOAT_EQ(pivot->deadZoneAngles.x, -up) << "up is negative pitch, limited by verticalDZUpper";

  NoInput();
  Run(30);  // the sway of the turn settles; the holder shows the free aim
  // Yaw and pitch are at their limits together, and for small angles the combined angle is close
  // to the hypotenuse of the two.
  EXPECT_NEAR(HolderOffCentre(), std::hypot(side, up), 0.3f);

  controller->zoomed = false;
  Run(60);
  EXPECT_FALSE(pivot->deadZoneActive);
  EXPECT_FALSE(look->deadZoneAiming);
  EXPECT_NEAR(pivot->deadZoneAngles.y, 0, 1e-3f) << "unzoomed, the weapon comes back to the centre";
  EXPECT_NEAR(HolderOffCentre(), 0, 0.05f);
}

TEST_F(PivotDeadZoneTest, WithoutTheOptionTheViewTurnsAndAWeaponSwitchDipsThePivot) {
  Run(30);
  EXPECT_NEAR(pivot->animOffsetTarget.x, 0, 1e-6f) << "the first draw is no switch";
  inventory->SelectWeapon(1);
  EXPECT_TRUE(inventory->switching);
  Run(10);
  EXPECT_GT(pivot->animOffsetTarget.x, 1) << "the weapon dips while it is drawn";
  Run(40);
  EXPECT_NEAR(pivot->animOffsetTarget.x, 0, 1e-2f);

  controller->zoomed = true;
  const float yaw0 = look->yaw;
  input::ScriptedInput turn;
  turn.look = {5, 0};
  Input(turn);
  Run(2);
  EXPECT_FALSE(pivot->deadZoneActive);
  EXPECT_GT(look->yaw, yaw0 + 0.5f);
  EXPECT_EQ(pivot->deadZoneAngles.y, 0);

  pivot->ToggleDeadZoneZooming();
  EXPECT_TRUE(pivot->deadZoneZooming);
}

}  // namespace
}  // namespace vmtest
