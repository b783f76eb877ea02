/*
 * Checks where the weapon holder sits and how shots, turns and walking move it, by running frames
 * on the fixture's player and then reading the controller's fields. The pose cases share one
 * table: a row changes the player or its flags, and its second function gives the offset the
 * controller should aim for. The other two tests set config values, shot times and scripted input,
 * and compare the holder with the controller's currentPosition to see kick and bob apart from the
 * pose. Each test first runs 30 frames, so nothing is measured while the first draw is under way.
 */
#include "platform/fps/ViewModelController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>

#include "ViewModelTestSupport.h"

namespace vmtest {
namespace {

class ViewModelControllerTest : public PlayerWithWeaponFixture {};

struct PoseCase {
  const char* name;
  std::function<void(PlayerWithWeaponFixture&)> set;
  // An offset from restPosition, not an absolute position. It is evaluated after the run, so it
  // sees the config and controller as they then stand.
  std::function<math::Vec3(const fps::WeaponFrameworkConfig&, const fps::ViewModelController&)> expected;
};

const PoseCase kPoses[] = {
    {"Hip", [](auto&) {}, [](auto& c, auto&) { return c.unzoomPosition; }},
    {"Zoomed", [](auto& f) { f.controller->zoomed = true; }, [](auto& c, auto&) { return c.zoomPosition; }},
    {"ZoomedWhileReloadingDropsTheSights",
     [](auto& f) {
       // With both flags set the row expects the hip offset plus reloadPosition, and the zoomPose
       // check becomes true && !true, which is false.
       f.controller->zoomed = true;
       f.viewModel->reloading = true;
     },
     [](auto& c, auto& vm) { return c.unzoomPosition + vm.reloadPosition; }},
    {"Climbing", [](auto& f) { f.viewModel->climbOffset = -0.4f; },
     [](auto& c, auto&) { return c.unzoomPosition + math::Vec3(0, -0.4f, 0); }},
    {"Crouched",
     [](auto& f) {
       input::ScriptedInput crouch;
       crouch.crouch = true;
       f.Input(crouch);
       // The button is down for one frame only, yet the crouched pose is expected 40 frames later,
       // so crouch acts as a toggle here.
       f.Run(1);
       f.NoInput();
     },
     [](auto& c, auto&) { return c.unzoomPosition + math::Vec3(c.crouchXPosition, c.crouchYPosition, 0); }},
    {"Sprinting",
     [](auto& f) {
       input::ScriptedInput sprint;
       sprint.sprint = true;
       sprint.move = {0, 1};
       // The input is left in place on purpose: the player has to keep sprinting through the
       // frames the test runs next.
       f.Input(sprint);
     },
     [](auto& c, auto&) { return c.sprintPosition; }},
};

class ViewModelPoseTest : public PlayerWithWeaponFixture, public ::testing::WithParamInterface<int> {};

TEST_P(ViewModelPoseTest, HolderSettlesOnThePoseOfTheMovementAndFlags) {
  const PoseCase& k = kPoses[GetParam()];
  Run(30);  // past the first draw's switch
  k.set(*this);
  Run(40);
  EXPECT_EQ(viewModel->zoomPose, controller->zoomed && !viewModel->reloading);
  ExpectNear(viewModel->targetPosition, viewModel->restPosition + k.expected(weapon->config, *viewModel),
             1e-5f);
  // The target is compared within 1e-5, but the current position approaches it over time and is
  // allowed a remainder of 2e-3.
  ExpectNear(viewModel->currentPosition, viewModel->targetPosition, 2e-3f);
  // A walking player's holder also carries bob, so it can only be compared with currentPosition
  // while standing still.
  if (!movement->moving) ExpectNear(holder->transform().localPosition, viewModel->currentPosition, 3e-3f);
}

// Each row's name becomes part of a test name, so it must be unique and hold no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(Poses, ViewModelPoseTest, ::testing::Range(0, static_cast<int>(std::size(kPoses))),
                         [](const auto& param) { return std::string(kPoses[param.param].name); });

TEST_F(ViewModelControllerTest, ShotKicksBackAndTheScopeTakesTheWeaponsFieldOfView) {
  weapon->config.zoomFOV = 12;
  weapon->config.zoomFOVDz = 30;
  Run(30);
  EXPECT_EQ(rig->zoomFov, 12) << "a sniper's scope narrows the camera's zoom";
  // Switches the scope from zoomFOV (12) to zoomFOVDz (30).
  pivot->deadZoneZooming = true;
  Run(1);
  EXPECT_EQ(rig->zoomFov, 30);

  EXPECT_EQ(viewModel->kickBack, 0) << "the weapon's set-up mark (-1) is no shot";
  weapon->config.shootStartTime = -1;
  Run(1);
  EXPECT_EQ(viewModel->kickBack, 0);

  // Stamping the current engine time is what makes the controller see a new shot.
  weapon->config.shootStartTime = static_cast<float>(eng.time().time);
  Run(1);
  const float kicked = viewModel->kickBack;
  EXPECT_LT(kicked, 0) << "pushed back toward the player";
  // kickBackAmtUnzoom is negative and bounds the kick; the 1e-6 only absorbs rounding.
  EXPECT_GT(kicked, weapon->config.kickBackAmtUnzoom - 1e-6f);
  EXPECT_LT(holder->transform().localPosition.z, viewModel->currentPosition.z);
  Run(30);
  EXPECT_NEAR(viewModel->kickBack, 0, 1e-4f) << "and it recovers";

  inventory->SelectWeapon(0);  // the bare slot: the rig's own zoom comes back
  Run(1);
  EXPECT_EQ(rig->zoomFov, 20);
}

TEST_F(ViewModelControllerTest, WeaponLagsBehindTheTurnAndBobsWhileWalking) {
  Run(30);
  input::ScriptedInput turn;
  turn.look = {20, 0};
  Input(turn);
  Run(10);
  EXPECT_LT(viewModel->swayAngles.y, -0.5f) << "turning right leaves the weapon behind";
  EXPECT_LT(viewModel->swaySide, 0);
  EXPECT_GE(viewModel->swayAngles.y, -viewModel->maxLookSway);
  NoInput();
  Run(40);
  EXPECT_NEAR(viewModel->swayAngles.y, 0, 1e-3f) << "and catches up when the turn stops";

  input::ScriptedInput walk;
  walk.move = {0, 1};
  Input(walk);
  float lowest = 0, highest = 0;
  for (int i = 0; i < 90; ++i) {
    Run(1);
    // Subtracting the smoothed pose leaves the sideways bob alone. Both extremes start at 0, so
    // each check needs a real swing to its own side.
    const float bob = holder->transform().localPosition.x - viewModel->currentPosition.x;
    lowest = std::min(lowest, bob);
    highest = std::max(highest, bob);
  }
  EXPECT_GT(anims->bobWeight, 0.99f);
  EXPECT_LT(lowest, -0.5f * viewModel->bobPositionAmount.x) << "the walk swings the weapon to both sides";
  EXPECT_GT(highest, 0.5f * viewModel->bobPositionAmount.x);
  NoInput();
  Run(40);
  EXPECT_EQ(anims->bobWeight, 0);
  ExpectNear(anims->weapPosAnim, math::Vec3(0), 1e-6f);
}

}  // namespace
}  // namespace vmtest
