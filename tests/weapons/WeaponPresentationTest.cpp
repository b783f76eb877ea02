/*
 * Checks what the player sees and hears of the weapon: muzzle flash and light, model scale, sound
 * pitch and flashlight. The tests change one condition, step a few frames and read the result from
 * the components the weapon links to. Load must run first, since the helpers dereference those
 * links.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "WeaponTestSupport.h"

namespace weapontest {
namespace {

class WeaponPresentationTest : public WeaponFixture {
 protected:
  render::Renderer& Flash() { return *rifle().links.FPmuzzleRenderer; }
  render::Light& Light() { return *rifle().links.muzzleLightComponent; }
  // Needs a "_TintColor" on the flash material, which the Gun template supplies; the result is
  // dereferenced unchecked.
  float FlashAlpha() { return Flash().material()->GetColor("_TintColor")->a; }
  // Runs a single frame so that the caller sees the flash and light as the shot left them, before
  // any fading. The release takes effect with the next frame the caller runs.
  void ShootOnce() {
    Hold(true);
    Run(1);
    NoInput();
  }
};

// The shot lights the flash at 0.4 to 0.5 alpha and the light at 8; the flash fades at its reduction per
// second and is switched off at 0; the light holds for muzzleLightDelay, then dims at 100 a second.
TEST_F(WeaponPresentationTest, TheMuzzleFlashAndLightFadeAfterAShot) {
  Load({{"semiAuto", true}});
  RunSeconds(0.5f);
  EXPECT_FALSE(Flash().enabled()) << "off until the first shot";
  EXPECT_FALSE(Light().enabled());
  EXPECT_FLOAT_EQ(rifle().muzzleState.muzzleFlashReduction, 3.5f);
  ShootOnce();
  const float shot = rifle().shotState.shootStartTime;
  ASSERT_TRUE(Flash().enabled());
  const float alpha = FlashAlpha();
  EXPECT_GE(alpha, 0.4f);
  EXPECT_LE(alpha, 0.5f);
  EXPECT_TRUE(Light().enabled());
  EXPECT_FLOAT_EQ(Light().intensity, 8);
  Run(1);
  EXPECT_NEAR(FlashAlpha(), alpha - 3.5f * kDt, 1e-5f);
  EXPECT_FLOAT_EQ(Light().intensity, 8) << "held for muzzleLightDelay";
  ASSERT_TRUE(RunUntil([&] { return !Flash().enabled(); }, 60));
  // The fade time depends on the drawn alpha: 0.4 ÷ 3.5 is about 0.114 s and 0.5 ÷ 3.5 about 0.143
  // s.
  EXPECT_NEAR(Now() - shot, alpha / 3.5f, 3 * kDt);
  ASSERT_TRUE(RunUntil([&] { return !Light().enabled(); }, 60));
  // A hold of 0.1 s plus 8 ÷ 100 = 0.08 s of dimming. This ends after the longest flash fade, so
  // waiting for the flash first does not miss the moment the light goes out.
  EXPECT_NEAR(Now() - shot, 0.1f + 0.08f, 3 * kDt);
}

TEST_F(WeaponPresentationTest, ThirdPersonViewForcesTheMuzzleLightOff) {
  Load();
  RunSeconds(0.5f);
  rig->SetThirdPerson(true);
  ShootOnce();
  Run(1);
  EXPECT_FALSE(Light().enabled());
  EXPECT_EQ(Light().intensity, 0);
  rig->SetThirdPerson(false);
}

TEST_F(WeaponPresentationTest, ThirdPersonViewShrinksTheModelAndRestoresItsExactScale) {
  // Three different axis values, so a restore to a uniform scale would fail the last check.
  Load({{"meshScale", {1, 2, 0.5}}});
  engine::Transform& model = rifle().modelConfig.weaponMesh->transform();
  ASSERT_EQ(model.localScale, math::Vec3(1, 2, 0.5f));
  rig->SetThirdPerson(true);
  Run(1);
  EXPECT_TRUE(rifle().modelState.thirdpersonState);
  EXPECT_EQ(model.localScale, math::Vec3(0.001f));
  rig->SetThirdPerson(false);
  Run(1);
  EXPECT_FALSE(rifle().modelState.thirdpersonState);
  EXPECT_EQ(model.localScale, math::Vec3(1, 2, 0.5f));
}

TEST_F(WeaponPresentationTest, WeaponSoundsFollowTheTimeScale) {
  Load();
  RunSeconds(0.5f);
  ShootOnce();
  eng.SetTimeScale(0.5f);
  Run(1);
  EXPECT_FLOAT_EQ(rifle().links.otherfx->pitch, 0.5f);
  // The fire source has a base pitch of its own that the time scale multiplies, while otherfx
  // takes the time scale as it is.
  EXPECT_FLOAT_EQ(rifle().links.firefx->pitch, rifle().scheduleState.firePitch * 0.5f);
  EXPECT_FLOAT_EQ(rifle().links.autoFireAsource2->pitch, rifle().links.firefx->pitch);
  eng.SetTimeScale(0);
  Run(1);
  EXPECT_EQ(rifle().links.otherfx->pitch, 0);
  eng.SetTimeScale(1);
}

TEST_F(WeaponPresentationTest, TheFlashlightTogglesOnItsPressAndOnZoomOnlyWithTheZoomSwitch) {
  Load({{"useLight", true}});
  engine::GameObject* lamp = eng.CreateObject("Lamp", &rifle().gameObject());
  rifle().lightConfig.spot = lamp->AddComponent<render::Light>();
  // Load has already run a frame, so the weapon is initialized again now that the lamp is
  // assigned.
  rifle().InitializeWeapon();
  EXPECT_FALSE(rifle().lightConfig.spot->enabled());
  input::ScriptedInput s;
  s.flashlight = true;
  Input(s);
  Run(1);
  NoInput();
  Run(1);
  EXPECT_TRUE(rifle().lightState.lightOn);
  EXPECT_TRUE(rifle().lightConfig.spot->enabled());
  s = {};
  s.zoom = true;
  Input(s);
  Run(1);
  NoInput();
  Run(1);
  EXPECT_TRUE(rifle().lightState.lightOn) << "no zoom switch";
}

}  // namespace
}  // namespace weapontest
