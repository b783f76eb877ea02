/*
 * Feeds scripted look input to a spawned player and checks how it turns into yaw on the body and
 * pitch on the camera. The sensitivity comes from an exported callback, which a test sets before
 * spawning or follows with LoadSensitivity.
 */
#include "platform/fps/MouseLook.h"

#include <gtest/gtest.h>

#include "PlayerTestSupport.h"

namespace fpstest {
namespace {

class MouseLookTest : public PlayerFixture {
 protected:
  // Holds the same counts for every frame run, then releases the input so that later frames do not
  // turn the view further.
  void Look(math::Vec2 counts, int frames = 1) {
    input::ScriptedInput s;
    s.look = counts;
    Input(s);
    Run(frames);
    NoInput();
  }
  // The camera's view direction's angle above the horizon, in degrees.
  float CameraPitch() const {
    // The clamp keeps a rounding error just past 1 from making asin return NaN.
    math::Vec3 f = rig->transform().forward();
    return std::asin(std::clamp(f.y, -1.0f, 1.0f)) * math::kRadToDeg;
  }
};

TEST_F(MouseLookTest, SensitivityComesFromTheStoredSettingOnActivationAndWhenTold) {
  float stored = 2;
  fps::Exports().sensitivity = [&stored] { return stored; };
  Spawn();
  Run(1);
  EXPECT_EQ(look->sensitivity, 2);
  // 10 counts × 2 × 0.1 degrees per count.
  Look({10, 0});
  EXPECT_NEAR(look->yaw, 2, 1e-4f);

  stored = 5;
  EXPECT_EQ(look->sensitivity, 2) << "read only on activation or when told";
  look->LoadSensitivity();
  Look({10, 0});
  // Adds 10 × 5 × 0.1 = 5 degrees to the 2 already turned.
  EXPECT_NEAR(look->yaw, 7, 1e-4f);
  EXPECT_NEAR(player->transform().eulerAngles().y, 7, 1e-3f) << "yaw turns the body";
}

TEST_F(MouseLookTest, WithoutAStoredValueTheAuthoredSensitivityStays) {
  Spawn();
  Run(1);
  EXPECT_EQ(look->sensitivity, 2.5f) << "no game to ask";
  fps::Exports().sensitivity = [] { return 0.0f; };
  look->LoadSensitivity();
  EXPECT_EQ(look->sensitivity, 2.5f) << "never stored (0) would freeze the view";
}

TEST_F(MouseLookTest, PitchTurnsTheCameraAndStopsAtTheLimits) {
  fps::Exports().sensitivity = [] { return 1.0f; };
  Spawn();
  Run(1);
  Look({0, 300});  // 30 degrees up
  EXPECT_NEAR(look->pitch, 30, 1e-4f);
  EXPECT_NEAR(CameraPitch(), 30, 0.01f);
  EXPECT_NEAR(player->transform().eulerAngles().x, 0, 1e-3f) << "the body stays upright";

  // 5000 counts would be 500 degrees, so the pitch must stop at the upper limit; the next look
  // overshoots the lower one in the same way.
  Look({0, 5000});
  EXPECT_EQ(look->pitch, look->maximumY);
  EXPECT_NEAR(CameraPitch(), look->maximumY, 0.01f);
  Look({0, -20000});
  EXPECT_EQ(look->pitch, look->minimumY);
  EXPECT_NEAR(CameraPitch(), look->minimumY, 0.01f);
}

TEST_F(MouseLookTest, RecoilKicksTheViewAndRecovers) {
  Spawn();
  Run(1);
  look->AddRecoil(0, 5);
  Run(1);
  float kicked = CameraPitch();
  EXPECT_GT(kicked, 4);
  EXPECT_LT(kicked, 5);
  EXPECT_EQ(look->pitch, 0) << "the recoil rides on top of the aimed pitch";
  Run(60);
  EXPECT_LT(look->recoilY, 0.05f);
  EXPECT_NEAR(CameraPitch(), 0, 0.05f);
}

}  // namespace
}  // namespace fpstest
