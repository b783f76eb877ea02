/*
 * Checks that a trigger on the camera's animator adds its curve to the look rotation and leaves no
 * trace afterwards. The rotation is taken in the idle state, compared halfway through the curve
 * and compared again once idle returns.
 */
#include "platform/fps/CamAndWeapAnims.h"

#include <gtest/gtest.h>

#include "ViewModelTestSupport.h"
#include "platform/anim/Animator.h"

namespace vmtest {
namespace {

class CamAndWeapAnimsTest : public PlayerWithWeaponFixture {};

TEST_F(CamAndWeapAnimsTest, CameraTriggerPlaysItsCurveOnTopOfTheLookAndReturnsToIdle) {
  anim::Animator* animator = anims->cameraAnimator.Get();
  ASSERT_NE(animator, nullptr) << "a camera without an Animator gets the default camera graph";
  Run(10);
  ASSERT_EQ(animator->CurrentState(), "CamIdle");
  const math::Quat before = rig->transform().localRotation;

  animator->SetTrigger("CamReloadMP5");
  const fps::CamAnimCurve* curve = anims->CurveOf("CamReloadMP5");
  ASSERT_NE(curve, nullptr);
  // Half the length is where the curve reaches its full angles.
  RunSeconds(curve->length * 0.5f);
  EXPECT_EQ(animator->CurrentState(), "CamReloadMP5");
  ExpectNear(anims->camAngleAnim, curve->angles, 0.05f * glm::length(curve->angles));
  // Measured against the idle rotation, so a curve applied twice would show up as double the
  // angle.
  EXPECT_NEAR(math::Angle(rig->transform().localRotation, before), glm::length(curve->angles), 1.0f)
      << "the camera carries the animation, applied once";

  RunSeconds(curve->length * 0.5f + 0.2f);
  EXPECT_EQ(animator->CurrentState(), "CamIdle");
  ExpectNear(anims->camAngleAnim, math::Vec3(0), 1e-6f);
  EXPECT_NEAR(math::Angle(rig->transform().localRotation, before), 0, 1e-3f);
}

}  // namespace
}  // namespace vmtest
