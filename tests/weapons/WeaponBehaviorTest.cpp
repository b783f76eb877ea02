/*
 * Checks what a weapon makes of its configuration and how selection, quality and auto-fire
 * settings reach it. Tests hand Load one JSON object for the rifle and, where it matters, another
 * for the second weapon, then compare the weapon's state fields. Order counts: a stored setting
 * has to be written before the code that reads it runs, and the second weapon has to be selected
 * before its set-up values can be checked.
 */
#include "weapons/WeaponBehavior.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "WeaponTestSupport.h"
#include "level/PlayerUIManager.h"
#include "platform/fps/AmmoReadout.h"
#include "platform/ui/Toggle.h"

namespace weapontest {
namespace {

using WeaponBehaviorTest = WeaponFixture;

// Covers both ends of the clamp. The rifle starts above its limits: 40 rounds become the
// magazine's 30, a reserve of 2000 becomes 999, and a reload amount of 50 is cut to the magazine
// size. The second weapon starts below zero and ends at 0 in all three.
TEST_F(WeaponBehaviorTest, SetUpClampsTheMagazineAndTheReserve) {
  Load({{"bulletsLeft", 40},
        {"bulletsPerClip", 30},
        {"ammo", 2000},
        {"maxAmmo", 999},
        {"bulletsToReload", 50}},
       {{"bulletsLeft", -3}, {"ammo", -5}, {"bulletsToReload", -1}});
  EXPECT_EQ(rifle().ammoState.bulletsLeft, 30);
  EXPECT_EQ(rifle().ammoState.ammo, 999);
  EXPECT_EQ(rifle().ammoConfig.bulletsToReload, 30);
  // The second gun is set up when it is first drawn.
  inventory->SelectWeapon(2);
  Run(1);
  EXPECT_EQ(second().ammoState.bulletsLeft, 0);
  EXPECT_EQ(second().ammoState.ammo, 0);
  EXPECT_EQ(second().ammoConfig.bulletsToReload, 0);
}

TEST_F(WeaponBehaviorTest, AMeleeWeaponStartsFullWithItsAmmunitionHidden) {
  // The swing delay is the only melee setting given here, and it alone must override the 3 rounds
  // with a full 12.
  Load({{"meleeSwingDelay", 0.2}, {"bulletsLeft", 3}, {"bulletsPerClip", 12}});
  EXPECT_EQ(rifle().ammoState.bulletsLeft, 12);
  ASSERT_NE(controller->ammoText(), nullptr);
  EXPECT_FALSE(controller->ammoText()->textEnabled());
}

TEST_F(WeaponBehaviorTest, OnlyTheHighQualityLevelTurnsShellsAndSmokeOn) {
  store::DefaultStore().SetInt("Quality", 3);
  Load({{"spawnShell", true}, {"useBarrelSmoke", true}, {"useMuzzleSmoke", true}});
  EXPECT_FALSE(rifle().shellConfig.spawnShell);
  EXPECT_FALSE(rifle().smokeConfig.useBarrelSmoke);
  EXPECT_FALSE(rifle().smokeConfig.useMuzzleSmoke);
  store::DefaultStore().SetInt("Quality", 5);
  // Storing a new level changes nothing by itself; this call applies it, and must bring back the
  // flags that level 3 cleared.
  rifle().QualitySetting();
  EXPECT_TRUE(rifle().shellConfig.spawnShell);
  EXPECT_TRUE(rifle().smokeConfig.useBarrelSmoke);
  EXPECT_TRUE(rifle().smokeConfig.useMuzzleSmoke);
}

// A selection gets the ready delay, the ready sound and the "Ready" trigger only when it is a weapon
// switch made more than 2 s into the level.
TEST_F(WeaponBehaviorTest, OnlyASwitchTwoSecondsIntoTheLevelGetsTheReadyDelay) {
  Load({{"readyTime", 0.6}}, {{"readyTime", 0.6}});
  anim::Animator* rifleModel = rifle().links.WeaponAnimatorComponent.Get();
  ASSERT_NE(rifleModel, nullptr);
  EXPECT_EQ(inventory->currentWeapon, 1);
  EXPECT_EQ(rifle().readyState.readyTimeAmt, 0) << "the first draw is no switch";
  EXPECT_FALSE(rifleModel->IsTriggerSet("Ready"));

  // One second keeps the first switch inside the 2 s window; the two seconds run later put the
  // next switch at about 3 s.
  RunSeconds(1);
  ASSERT_TRUE(inventory->SelectWeapon(2));
  EXPECT_EQ(second().readyState.readyTimeAmt, 0) << "a switch in the first 2 s of the level";
  EXPECT_FALSE(second().links.WeaponAnimatorComponent->IsTriggerSet("Ready"));
  EXPECT_FALSE(second().links.otherfx->isPlaying());

  RunSeconds(2);
  ASSERT_TRUE(inventory->SelectWeapon(1));
  EXPECT_FLOAT_EQ(rifle().readyState.readyTimeAmt, 0.6f);
  EXPECT_FLOAT_EQ(rifle().readyState.startTime, Now());
  EXPECT_TRUE(rifleModel->IsTriggerSet("Ready"));
  EXPECT_TRUE(rifle().links.otherfx->isPlaying()) << "the ready sound";

  // Held fire waits for the ready delay.
  const int loaded = rifle().ammoState.bulletsLeft;
  const float selected = Now();
  Hold(true);
  ASSERT_TRUE(RunUntil([&] { return rifle().ammoState.bulletsLeft < loaded; }, 120));
  EXPECT_GT(Now() - selected, 0.6f);
}

TEST_F(WeaponBehaviorTest, TheHudToggleSwitchesAutoFireOnTheWeaponInUse) {
  Load();
  EXPECT_FALSE(rifle().autoFireState.autoFireMode);
  engine::GameObject* hud = eng.CreateObject("Hud");
  auto* toggle = hud->AddComponent<ui::Toggle>();
  toggle->isOn = true;
  auto* manager = hud->AddComponent<game::PlayerUIManager>();
  manager->autoFireToggle = toggle;
  manager->ToggleAutoFire();
  EXPECT_TRUE(rifle().autoFireState.autoFireMode);
  EXPECT_FALSE(second().autoFireState.autoFireMode) << "the other weapon takes it on activation";
  // No frame runs between this selection and the check, so the selection itself has to bring the
  // mode over.
  inventory->SelectWeapon(2);
  EXPECT_TRUE(second().autoFireState.autoFireMode);
}

}  // namespace
}  // namespace weapontest
