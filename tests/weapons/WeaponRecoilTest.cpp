#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>

#include "WeaponTestSupport.h"

namespace weapontest {
namespace {

class WeaponRecoilTest : public WeaponFixture {
 protected:
  void SetUp() override {
    WeaponFixture::SetUp();
    Load({{"kickUp", 7},
          {"kickSide", 2},
          {"kickRoll", 15},
          {"useViewClimb", true},
          {"viewClimbUp", 1},
          {"viewClimbSide", 0},
          {"viewClimbRight", 0}});
  }
  // One kick; returns the vertical recoil it added and the camera's pitch change (degrees, up positive).
  std::pair<float, float> Kick() {
    const float before = look->recoilY;
    engine::Transform& cam = rig->gameObject().transform();
    const math::Vec3 forward = cam.forward();
    rifle().WeaponKick();
    const math::Vec3 after = cam.forward();
    const float pitch = (std::asin(after.y) - std::asin(forward.y)) * math::kRadToDeg;
    return {look->recoilY - before, pitch};
  }
};

// Zoomed or prone a gun kicks by its configured amounts; from the hip up and side are 1.75 times larger
// (2.75 crouched and moving) and the roll is halved. Up is drawn from [1.5, 2] × kickUpAmt; the view
// climbs by 0.125 × up per shot.
TEST_F(WeaponRecoilTest, TheKickAmountsFollowTheStance) {
  struct Case {
    const char* name;
    bool zoomed, prone, crouched, moving;
    float up, side, roll;
  };
  for (Case c : {Case{"zoomed", true, false, false, false, 7, 2, 15},
                 Case{"prone", false, true, false, false, 7, 2, 15},
                 Case{"hip", false, false, false, false, 12.25f, 3.5f, 7.5f},
                 Case{"crouched", false, false, true, false, 12.25f, 3.5f, 7.5f},
                 Case{"crouched and moving", false, false, true, true, 19.25f, 5.5f, 7.5f}}) {
    SCOPED_TRACE(c.name);
    controller->zoomed = c.zoomed;
    movement->prone = c.prone;
    movement->crouched = c.crouched;
    rifle().poseState.horizontal = c.moving ? 1.0f : 0.0f;
    auto [climb, pitch] = Kick();
    EXPECT_FLOAT_EQ(rifle().recoilState.kickUpAmt, c.up);
    EXPECT_FLOAT_EQ(rifle().recoilState.kickSideAmt, c.side);
    EXPECT_FLOAT_EQ(rifle().recoilState.kickRollAmt, c.roll);
    const float up = climb / 0.125f;
    EXPECT_GE(up, 1.5f * c.up - 1e-3f);
    EXPECT_LE(up, 2.0f * c.up + 1e-3f);
    // The camera tips up a tenth of the way at once.
    EXPECT_NEAR(pitch, up * 0.1f, 0.05f);
  }
}

TEST_F(WeaponRecoilTest, DeadZoneAimingKicksTheCameraWithoutViewClimb) {
  look->deadZoneAiming = true;
  auto [climb, pitch] = Kick();
  EXPECT_EQ(climb, 0);
  EXPECT_GT(pitch, 0.5f);
}

TEST_F(WeaponRecoilTest, ThirdPersonViewHasNeitherKickNorClimb) {
  rig->thirdPersonActive = true;
  auto [climb, pitch] = Kick();
  EXPECT_EQ(climb, 0);
  EXPECT_NEAR(pitch, 0, 1e-4f);
}

// With recoil increase the tenth consecutive shot (bulletsJustFired 9) climbs by
// up × 0.125 × 6^(1.2 ÷ 1.75) ÷ 6; prone the growth stays 0.5.
TEST_F(WeaponRecoilTest, RecoilIncreaseGrowsTheClimbWithConsecutiveShots) {
  rifle().recoilConfig.useRecoilIncrease = true;
  rifle().shotState.bulletsJustFired = 9;
  const float growth = std::pow(6.0f, 1.2f / 1.75f);
  EXPECT_NEAR(growth, 3.42f, 0.01f);
  auto [climb, pitch] = Kick();
  const float up = climb / (0.125f * growth / 6);
  EXPECT_GE(up, 1.5f * 12.25f - 1e-2f);
  EXPECT_LE(up, 2.0f * 12.25f + 1e-2f);
  movement->prone = true;
  auto [proneClimb, pronePitch] = Kick();
  const float proneUp = proneClimb / (0.125f * 0.5f / 6);
  EXPECT_GE(proneUp, 1.5f * 7 - 1e-2f);
  EXPECT_LE(proneUp, 2.0f * 7 + 1e-2f);
}

}  // namespace
}  // namespace weapontest
