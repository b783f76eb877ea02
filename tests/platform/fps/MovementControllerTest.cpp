/*
 * Drives a spawned player over flat ground with scripted input and checks speed, jumping, fall
 * damage and the stand, crouch and prone stances. Each test sets an input, runs frames and then
 * reads the movement component or the player's position. Input stays in force until it is replaced
 * or NoInput is called, so a press is one frame of input followed by NoInput.
 */
#include "platform/fps/MovementController.h"

#include <gtest/gtest.h>

#include "PlayerTestSupport.h"

namespace fpstest {
namespace {

class MovementTest : public PlayerFixture {
 protected:
  // Ground and sensitivity must be in place before Spawn: the player needs a floor to settle on,
  // and the look component reads its sensitivity on activation.
  void SetUp() override {
    PlayerFixture::SetUp();
    Ground();
    fps::Exports().sensitivity = [] { return 1.0f; };
    Spawn();
    Run(10);  // settle onto the ground
  }
};

TEST_F(MovementTest, WalksAlongTheLookDirectionAndStaysOnTheGround) {
  ASSERT_TRUE(movement->grounded);
  // 900 counts at sensitivity 1 and 0.1 degrees per count: a quarter turn to the right (+X).
  input::ScriptedInput turn;
  turn.look = {900, 0};
  Input(turn);
  Run(1);
  NoInput();
  EXPECT_NEAR(look->yaw, 90, 1e-3f);

  math::Vec3 start = player->transform().position();
  input::ScriptedInput walk;
  walk.move = {0, 1};
  Input(walk);
  Run(60);
  math::Vec3 end = player->transform().position();
  // 60 frames are one second here, so the distance covered equals the speed. After the quarter
  // turn it lies along X, with Z unchanged.
  EXPECT_NEAR(end.x - start.x, movement->walkSpeed, 0.3f);
  EXPECT_NEAR(end.z - start.z, 0, 0.05f);
  // The capsule floats within its skin width (0.08) of the floor.
  EXPECT_NEAR(end.y, start.y, 0.06f);
  EXPECT_TRUE(movement->grounded);
  EXPECT_TRUE(movement->moving);
}

TEST_F(MovementTest, StanceAndSprintSetTheSpeed) {
  struct Case {
    const char* name;
    bool sprint, crouch;
    float speed;
  };
  // The speeds are written out instead of read from the component, so a change to its defaults has
  // to be made here too.
  const Case cases[] = {{"walk", false, false, 4}, {"sprint", true, false, 7}, {"crouch", false, true, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.crouch) {
      input::ScriptedInput press;
      // A one-frame press crouches. Holding the button longer would lead on to prone.
      press.crouch = true;
      Input(press);
      Run(1);
      NoInput();
      Run(1);
      ASSERT_TRUE(movement->crouched);
    }
    input::ScriptedInput run;
    run.move = {0, 1};
    run.sprint = c.sprint;
    Input(run);
    // These frames let the player reach its speed before the distance is measured.
    Run(5);
    math::Vec3 start = player->transform().position();
    Run(30);
    float travelled = player->transform().position().z - start.z;
    // 30 frames are half a second: sprinting at 7 must cover about 3.5 m.
    EXPECT_NEAR(travelled, c.speed * 0.5f, 0.15f);
    EXPECT_EQ(movement->sprintActive, c.sprint);
    NoInput();
    Run(2);
    if (c.crouch) {
      movement->SetCrouched(false);
      Run(1);
    }
  }
}

TEST_F(MovementTest, JumpLeavesTheGroundAndLands) {
  float groundY = player->transform().position().y;
  input::ScriptedInput jump;
  jump.jump = true;
  Input(jump);
  Run(1);
  NoInput();
  float peak = groundY;
  // The player starts out grounded, so waiting for the ground alone would end at once. The flag
  // makes the wait last until it has been in the air and come down.
  bool left = false;
  ASSERT_TRUE(RunUntil([&] {
    peak = std::max(peak, player->transform().position().y);
    if (!movement->grounded) left = true;
    return left && movement->grounded;
  }));
  // v²/2g with the default jump speed and gravity: 5.5² / 40 ≈ 0.76 m.
  EXPECT_NEAR(peak - groundY, 0.76f, 0.1f);
  EXPECT_NEAR(player->transform().position().y, groundY, 0.06f);
  EXPECT_FALSE(movement->jumping);
  EXPECT_EQ(movement->fallingDistance, 0);
  EXPECT_EQ(controller->health, 100) << "a jump costs no health";
}

TEST_F(MovementTest, AFallTracksItsDistanceAndHurtsBeyondTheThreshold) {
  player->transform().SetPosition({0, 8, 0});
  float seenDrop = 0;
  Run(1);
  ASSERT_TRUE(RunUntil([&] {
    seenDrop = std::max(seenDrop, movement->fallingDistance);
    return movement->grounded;
  }));
  // Sampled once per frame, the last sample comes a frame (≈ 0.2 m at 12 m/s) before the ground.
  EXPECT_GT(seenDrop, 7.4f);
  EXPECT_EQ(movement->fallingDistance, 0);
  // (drop − 5 m) × 8 health per metre, with the drop to the capsule's rest height.
  float drop = 8 - player->transform().position().y;
  EXPECT_NEAR(controller->health, 100 - (drop - 5) * 8, 0.5f);
}

TEST_F(MovementTest, HoldingCrouchGoesProneAndJumpRisesOneStance) {
  input::ScriptedInput hold;
  hold.crouch = true;
  Input(hold);
  // 10 frames are about 0.17 s, well short of the prone time. With the 40 that follow, the hold
  // lasts about 0.83 s.
  Run(10);
  EXPECT_TRUE(movement->crouched) << "a press crouches at once";
  Run(40);  // past proneHoldTime (0.6 s)
  EXPECT_TRUE(movement->prone);
  EXPECT_FALSE(movement->crouched);
  NoInput();
  // Waits until the eye is all the way down, so that the jump starts from a finished prone stance.
  ASSERT_TRUE(RunUntil([&] { return movement->cameraHeight == movement->proneCamHeight; }));

  input::ScriptedInput jump;
  jump.jump = true;
  Input(jump);
  Run(1);
  NoInput();
  EXPECT_TRUE(movement->crouched);
  EXPECT_TRUE(movement->proneRisen) << "while the eye climbs back";
  ASSERT_TRUE(RunUntil([&] { return !movement->proneRisen; }));
  EXPECT_EQ(movement->cameraHeight, movement->crouchCamHeight);
  // The second press lifts the player from the crouch to standing. Each jump press rises one
  // stance only, and none of them leaves the ground.
  Input(jump);
  Run(1);
  NoInput();
  EXPECT_FALSE(movement->crouched);
  EXPECT_TRUE(movement->grounded) << "rising from a crouch is no jump";
}

TEST_F(MovementTest, CrouchNeedsHeadRoomToStandUp) {
  ASSERT_TRUE(movement->SetCrouched(true));
  Run(2);
  // A ceiling 1.6 m above the feet: room to crouch under, none to stand.
  engine::GameObject* roof = eng.CreateObject("Roof");
  // The box is 1 m high and centred at 2.1, so its underside is at 1.6.
  roof->transform().localPosition = {0, 2.1f, 0};
  roof->AddComponent<physics::BoxCollider>()->size = {4, 1, 4};
  Run(2);
  // SetCrouched reports whether the change took place. When it is refused, the player stays
  // crouched and can try again once the roof is gone.
  EXPECT_FALSE(movement->SetCrouched(false));
  EXPECT_TRUE(movement->crouched);
  eng.Destroy(roof);
  Run(2);
  EXPECT_TRUE(movement->SetCrouched(false));
  EXPECT_FALSE(movement->crouched);
}

}  // namespace
}  // namespace fpstest
