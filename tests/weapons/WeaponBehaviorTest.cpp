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

TEST_F(WeaponBehaviorTest, SetUpClampsTheMagazineAndTheReserve) {
  Load({{"bulletsLeft", 40},
        {"bulletsPerClip", 30},
        {"ammo", 2000},
        {"maxAmmo", 999},
        {"bulletsToReload", 50}},
       {{"bulletsLeft", -3}, {"ammo", -5}, {"bulletsToReload", -1}});
  EXPECT_EQ(rifle().bulletsLeft, 30);
  EXPECT_EQ(rifle().ammo, 999);
  EXPECT_EQ(rifle().bulletsToReload, 30);
  // The second gun is set up when it is first drawn.
  inventory->SelectWeapon(2);
  Run(1);
  EXPECT_EQ(second().bulletsLeft, 0);
  EXPECT_EQ(second().ammo, 0);
  EXPECT_EQ(second().bulletsToReload, 0);
}

TEST_F(WeaponBehaviorTest, AMeleeWeaponStartsFullWithItsAmmunitionHidden) {
  Load({{"meleeSwingDelay", 0.2}, {"bulletsLeft", 3}, {"bulletsPerClip", 12}});
  EXPECT_EQ(rifle().bulletsLeft, 12);
  ASSERT_NE(controller->ammoText(), nullptr);
  EXPECT_FALSE(controller->ammoText()->textEnabled());
}

TEST_F(WeaponBehaviorTest, OnlyTheHighQualityLevelTurnsShellsAndSmokeOn) {
  store::DefaultStore().SetInt("Quality", 3);
  Load({{"spawnShell", true}, {"useBarrelSmoke", true}, {"useMuzzleSmoke", true}});
  EXPECT_FALSE(rifle().spawnShell);
  EXPECT_FALSE(rifle().useBarrelSmoke);
  EXPECT_FALSE(rifle().useMuzzleSmoke);
  store::DefaultStore().SetInt("Quality", 5);
  rifle().QualitySetting();
  EXPECT_TRUE(rifle().spawnShell);
  EXPECT_TRUE(rifle().useBarrelSmoke);
  EXPECT_TRUE(rifle().useMuzzleSmoke);
}

// A selection gets the ready delay, the ready sound and the "Ready" trigger only when it is a weapon
// switch made more than 2 s into the level.
TEST_F(WeaponBehaviorTest, OnlyASwitchTwoSecondsIntoTheLevelGetsTheReadyDelay) {
  Load({{"readyTime", 0.6}}, {{"readyTime", 0.6}});
  anim::Animator* rifleModel = rifle().WeaponAnimatorComponent.Get();
  ASSERT_NE(rifleModel, nullptr);
  EXPECT_EQ(inventory->currentWeapon, 1);
  EXPECT_EQ(rifle().readyTimeAmt, 0) << "the first draw is no switch";
  EXPECT_FALSE(rifleModel->IsTriggerSet("Ready"));

  RunSeconds(1);
  ASSERT_TRUE(inventory->SelectWeapon(2));
  EXPECT_EQ(second().readyTimeAmt, 0) << "a switch in the first 2 s of the level";
  EXPECT_FALSE(second().WeaponAnimatorComponent->IsTriggerSet("Ready"));
  EXPECT_FALSE(second().otherfx->isPlaying());

  RunSeconds(2);
  ASSERT_TRUE(inventory->SelectWeapon(1));
  EXPECT_FLOAT_EQ(rifle().readyTimeAmt, 0.6f);
  EXPECT_FLOAT_EQ(rifle().startTime, Now());
  EXPECT_TRUE(rifleModel->IsTriggerSet("Ready"));
  EXPECT_TRUE(rifle().otherfx->isPlaying()) << "the ready sound";

  // Held fire waits for the ready delay.
  const int loaded = rifle().bulletsLeft;
  const float selected = Now();
  Hold(true);
  ASSERT_TRUE(RunUntil([&] { return rifle().bulletsLeft < loaded; }, 120));
  EXPECT_GT(Now() - selected, 0.6f);
}

TEST_F(WeaponBehaviorTest, TheHudToggleSwitchesAutoFireOnTheWeaponInUse) {
  Load();
  EXPECT_FALSE(rifle().autoFireMode);
  engine::GameObject* hud = eng.CreateObject("Hud");
  auto* toggle = hud->AddComponent<ui::Toggle>();
  toggle->isOn = true;
  auto* manager = hud->AddComponent<game::PlayerUIManager>();
  manager->autoFireToggle = toggle;
  manager->ToggleAutoFire();
  EXPECT_TRUE(rifle().autoFireMode);
  EXPECT_FALSE(second().autoFireMode) << "the other weapon takes it on activation";
  inventory->SelectWeapon(2);
  EXPECT_TRUE(second().autoFireMode);
}

}  // namespace
}  // namespace weapontest
