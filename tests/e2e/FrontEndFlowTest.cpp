// The whole front end in the window, from a fresh data folder, played with the pointer: the boot's consent,
// the main menu and its tutorial, the level selection (story two, a difficulty, level 4), the weapon
// selection (the next gun) and its confirm, until the HUD of that level is on screen. Game time steps a fixed
// 1/60 s per frame
// (--dt), so the scripted presses land on the same screens however fast the machine draws.
#include <gtest/gtest.h>
#include "BuildPaths.h"

#include <filesystem>
#include <iostream>
#include <string>

#include "E2eSupport.h"
#include "platform/store/KeyValueStore.h"

namespace {

// A press of the pointer at (x, y) pixels of the 1280×720 window: move, down, and up two frames later.
std::string Tap(int frame, int x, int y) {
  const std::string f = std::to_string(frame);
  return R"({"frame": )" + f + R"(, "mouse": "move", "at": [)" + std::to_string(x) + ", " +
         std::to_string(y) + R"(]}, {"frame": )" + std::to_string(frame + 1) +
         R"(, "mouse": "down"}, {"frame": )" + std::to_string(frame + 3) + R"(, "mouse": "up"})";
}

TEST(FrontEndFlowTest, FromTheBootToTheLevelWithTheChosenGun) {
  std::string error;
  auto display = e2e::Display(error);
  ASSERT_TRUE(display) << error;

  // Where the screens put their buttons at 1280×720 (tools/content/menus.py); the boot's delay is 3 s.
  // A fresh install meets the main menu's tutorial first: the character showcase (4 characters × 1.5 s),
  // back, the weapon showcase (6 guns × 1.5 s), back; then the menu is unlocked.
  constexpr int kAfterTutorial = 960;
  const auto After = [](int frame) { return frame + kAfterTutorial; };
  const std::string script = std::string(R"({"events": [)") + Tap(10, 830, 400) +
                             ", " +                               // consent: LESS RELEVANT ADS
                             Tap(330, 330, 320) + ", " +          // main menu: CHARACTER (tutorial step 0)
                             Tap(700, 114, 664) + ", " +          // BACK after the showcase
                             Tap(720, 950, 320) + ", " +          // WEAPON (step 1)
                             Tap(1270, 114, 664) + ", " +         // BACK after the showcase
                             Tap(After(330), 640, 250) + ", " +   // main menu: PLAY
                             Tap(After(350), 860, 220) + ", " +   // mode page: STORY TWO
                             Tap(After(370), 1136, 628) + ", " +  // DIFFICULTY
                             Tap(After(390), 640, 392) + ", " +   // HARD; the panel closes 0.6 s later
                             Tap(After(450), 754, 313) + ", " +   // level 4
                             Tap(After(480), 970, 570) + ", " +   // the next gun
                             Tap(After(500), 1136, 664) +         // SELECT
                             "]}";
  const e2e::RunResult run = e2e::RunWindow(*display, {.assets = LONGSHOT_ASSETS,
                                                       .atFrame = 640 + kAfterTutorial,
                                                       .inputScript = script,
                                                       .extraArgs = {"--dt", "0.0166667"}});
  ASSERT_EQ(run.exitCode, 0) << run.output;

  auto store = store::KeyValueStore::Open(run.dir / "data" / "progress.db");
  EXPECT_EQ(store->GetInt("FirstRun2"), 3);
  EXPECT_EQ(store->GetInt("GDPRValue", -1), 1);
  EXPECT_EQ(store->GetInt("Map"), 2);
  EXPECT_EQ(store->GetInt("GameDifficulty"), 2);
  EXPECT_EQ(store->GetInt("CurrentLevelOfStoryTwo"), 4);
  EXPECT_EQ(store->GetInt("CurrentlySelectedGun"), 2);
  EXPECT_EQ(store->GetInt("SwipeTut"), 3);

  const auto picture = e2e::LoadPng(run.screenshot);
  ASSERT_TRUE(picture) << run.output;
  // The level's HUD: the white health readout at the bottom left and the ammo of the chosen gun beside it.
  const int ink =
      picture->Count(20, 658, 200, 704, [](math::Vec3 c) { return c.x > 0.9f && c.y > 0.9f && c.z > 0.9f; });
  EXPECT_GT(ink, 60) << "the HUD's health readout should be drawn; kept " << run.dir;
  if (HasFailure())
    std::cerr << "kept " << run.dir << "\n";
  else
    std::filesystem::remove_all(run.dir);
}

}  // namespace
