/*
 * Drives reloads through input or CheckForReload and checks how cartridges move from the reserve
 * (ammo) to the magazine (bulletsLeft). When bulletsToReload equals the magazine size, they move
 * together once reloadTime has passed; when it is smaller, they go in step by step under the
 * "Reload" sequence. Sprinting interrupts both kinds, with different results. Ready has to come
 * first, because a reload asked for too early is ignored.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "WeaponTestSupport.h"

namespace weapontest {
namespace {

class WeaponReloadTest : public WeaponFixture {
 protected:
  // Loads, then waits until reloads are allowed (2 s into the level).
  void Ready(const engine::Json& config) {
    Load(config);
    // The extra 0.2 s keeps the press clear of the two-second limit.
    RunSeconds(2.2f);
  }
  // Runs just the frame of the press, so the caller can check what a reload does at once. The key
  // counts as released from the next frame on.
  void PressReload() {
    input::ScriptedInput s;
    s.reload = true;
    Input(s);
    Run(1);
    NoInput();
  }
  // Sprints forward for `frames` frames.
  void Sprint(int frames) {
    input::ScriptedInput s;
    s.sprint = true;
    s.move = {0, 1};
    Input(s);
    Run(frames);
    NoInput();
  }
};

TEST_F(WeaponReloadTest, AMagazineReloadMovesWhatTheReserveHasAfterTheReloadTime) {
  // The magazine lacks 20 but the reserve holds only 15, so all 15 move: 10 + 15 = 25, leaving 0.
  Ready({{"bulletsPerClip", 30},
         {"bulletsToReload", 30},
         {"bulletsLeft", 10},
         {"ammo", 15},
         {"reloadTime", 1}});
  controller->zoomed = true;
  PressReload();
  EXPECT_TRUE(rifle().Reloading());
  EXPECT_FALSE(controller->zoomed) << "a reload drops the scope";
  EXPECT_EQ(rifle().ammoState.bulletsLeft, 10);
  // The two waits, 0.9 s and then 0.2 s, fall on either side of the 1 s reload time, so the
  // cartridges must arrive between them.
  RunSeconds(0.9f);
  EXPECT_EQ(rifle().ammoState.bulletsLeft, 10);
  RunSeconds(0.2f);
  EXPECT_FALSE(rifle().Reloading());
  EXPECT_EQ(rifle().ammoState.bulletsLeft, 25);
  EXPECT_EQ(rifle().ammoState.ammo, 0);
}

TEST_F(WeaponReloadTest, AReloadInTheFirstTwoSecondsOfTheLevelDoesNothing) {
  Load({{"bulletsLeft", 10}, {"ammo", 15}});
  RunSeconds(0.5f);
  PressReload();
  EXPECT_FALSE(rifle().Reloading());
  // Waits well past the two-second limit to show that the early press is not kept and carried out
  // later.
  RunSeconds(2.5f);
  EXPECT_EQ(rifle().ammoState.bulletsLeft, 10);
}

// The first cartridge goes in at once, the next at reloadTime intervals; the one that fills the magazine
// is the last insertion, after which a trailing step waits reloadTime and ends on the full magazine.
TEST_F(WeaponReloadTest, ASingleShellReloadInsertsInStepsWithADistinctLastInsertion) {
  // Three insertions fill the magazine: 6 at the press, 7 after 0.5 s and 8 after 1 s, while the
  // reserve falls from 10 to 7.
  Ready(
      {{"bulletsPerClip", 8}, {"bulletsToReload", 1}, {"bulletsLeft", 5}, {"ammo", 10}, {"reloadTime", 0.5}});
  PressReload();
  EXPECT_EQ(rifle().ammoState.bulletsLeft, 6);
  EXPECT_EQ(rifle().ammoState.ammo, 9);
  EXPECT_TRUE(rifle().Reloading());
  EXPECT_EQ(rifle().links.otherfx->clip, "reload");
  RunSeconds(0.5f);
  EXPECT_EQ(rifle().ammoState.bulletsLeft, 7);
  RunSeconds(0.5f);
  EXPECT_EQ(rifle().ammoState.bulletsLeft, 8);
  EXPECT_EQ(rifle().ammoState.ammo, 7);
  EXPECT_FALSE(rifle().Reloading()) << "the last insertion clears the flag its successor set";
  EXPECT_EQ(rifle().links.otherfx->clip, "bolt");
  EXPECT_FLOAT_EQ(rifle().reloadState.reloadLastStartTime, rifle().reloadState.reloadEndTime);
  EXPECT_TRUE(rifle().IsSequenceRunning("Reload")) << "the trailing step";
  Run(2);
  EXPECT_TRUE(rifle().reloadState.lastReload);
  // Longer than the trailing step's 0.5 s, so the sequence has ended and its counter is back at 0.
  RunSeconds(0.6f);
  EXPECT_FALSE(rifle().IsSequenceRunning("Reload"));
  EXPECT_EQ(rifle().ammoState.bulletsLeft, 8);
  EXPECT_EQ(rifle().reloadState.bulletsReloaded, 0);
}

TEST_F(WeaponReloadTest, ASingleShellStepCountsAFullStepWhenOneCartridgeFillsTheMagazine) {
  // There is room for one cartridge but the step is two. Only one leaves the reserve (10 to 9),
  // yet bulletsReloaded rises by the full step of 2.
  Ready(
      {{"bulletsPerClip", 8}, {"bulletsToReload", 2}, {"bulletsLeft", 7}, {"ammo", 10}, {"reloadTime", 0.5}});
  PressReload();
  EXPECT_EQ(rifle().ammoState.bulletsLeft, 8);
  EXPECT_EQ(rifle().ammoState.ammo, 9);
  EXPECT_EQ(rifle().reloadState.bulletsReloaded, 2);
}

// A magazine reload cancelled by sprinting past half its time completes at once; before half it moves
// nothing.
TEST_F(WeaponReloadTest, ASprintPastHalfTimeCompletesAMagazineReloadAtOnce) {
  Ready({{"bulletsPerClip", 30},
         {"bulletsToReload", 30},
         {"bulletsLeft", 10},
         {"ammo", 50},
         {"reloadTime", 1}});
  PressReload();
  // At 0.6 s of a 1 s reload the sprint comes past the half, so the 20 missing cartridges move at
  // once: 10 to 30 in the magazine, 50 to 30 in the reserve.
  RunSeconds(0.6f);
  ASSERT_TRUE(rifle().Reloading());
  Sprint(3);
  EXPECT_FALSE(rifle().Reloading());
  EXPECT_EQ(rifle().ammoState.bulletsLeft, 30);
  EXPECT_EQ(rifle().ammoState.ammo, 30);
  // Runs beyond the time the reload would have ended by itself, so a sequence left running would
  // show up as a second transfer.
  RunSeconds(1.5f);
  EXPECT_EQ(rifle().ammoState.bulletsLeft, 30);
  EXPECT_EQ(rifle().ammoState.ammo, 30) << "nothing is taken twice";
}

TEST_F(WeaponReloadTest, ASprintBeforeHalfTimeDiscardsAMagazineReload) {
  Ready({{"bulletsPerClip", 30},
         {"bulletsToReload", 30},
         {"bulletsLeft", 10},
         {"ammo", 50},
         {"reloadTime", 1}});
  PressReload();
  // 0.3 s is short of the half at 0.5 s, so the sprint leaves both counts as they were.
  RunSeconds(0.3f);
  ASSERT_TRUE(rifle().Reloading());
  Sprint(3);
  EXPECT_FALSE(rifle().Reloading());
  RunSeconds(1.5f);
  EXPECT_EQ(rifle().ammoState.bulletsLeft, 10);
  EXPECT_EQ(rifle().ammoState.ammo, 50);
}

TEST_F(WeaponReloadTest, ASprintCancelsASingleShellReloadAndResetsItsCounters) {
  Ready(
      {{"bulletsPerClip", 8}, {"bulletsToReload", 1}, {"bulletsLeft", 2}, {"ammo", 10}, {"reloadTime", 0.5}});
  PressReload();
  // The press inserts the third cartridge and the step at 0.5 s the fourth; the next would be due
  // at 1 s. Cartridges already inserted stay in after the cancel.
  RunSeconds(0.6f);
  EXPECT_EQ(rifle().ammoState.bulletsLeft, 4);
  Sprint(3);
  EXPECT_FALSE(rifle().Reloading());
  EXPECT_FALSE(rifle().IsSequenceRunning("Reload"));
  EXPECT_EQ(rifle().reloadState.bulletsReloaded, 0);
  EXPECT_FLOAT_EQ(rifle().reloadState.reloadEndTime, -16);
  RunSeconds(1);
  EXPECT_EQ(rifle().ammoState.bulletsLeft, 4);
}

TEST_F(WeaponReloadTest, CheckForReloadStartsOnlyAnAllowedReload) {
  Ready({{"bulletsLeft", 30}, {"ammo", 10}});
  EXPECT_FALSE(rifle().CheckForReload()) << "full magazine";
  // Makes room in the magazine directly, without firing, so the next call differs from the refused
  // one only in this count.
  rifle().ammoState.bulletsLeft = 5;
  EXPECT_TRUE(rifle().CheckForReload());
  EXPECT_TRUE(rifle().reloadState.sprintReloadState);
  EXPECT_FALSE(rifle().CheckForReload()) << "already reloading";
}

}  // namespace
}  // namespace weapontest
