/*
 * Fires single shots from the shared rig's rifle at targets built in code and checks damage,
 * impacts, marks, pushes and breakage. Load comes first because it binds the rifle and effects
 * pointers the tests read. Targets then go straight ahead on +Z, and the effect counters, which
 * keep running, are read before the shot so that only the difference counts.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "WeaponTestSupport.h"

namespace weapontest {
namespace {

class WeaponHitsTest : public WeaponFixture {
 protected:
  // Every config in these tests sets semiAuto, so holding fire for two frames still gives one
  // shot, as the drop from 8 rounds to 7 shows.
  void Shoot() {
    Hold(true);
    Run(2);
    NoInput();
    Run(2);
  }
};

// Every pellet deals damage, but one shot pass bleeds at most three times.
TEST_F(WeaponHitsTest, AShotgunBlastShowsThreeBloodImpactsButDamagesEightTimes) {
  Load({{"projectileCount", 8}, {"semiAuto", true}, {"damage", 10}, {"bulletsLeft", 8}});
  RunSeconds(0.5f);
  fps::DamageReceiver* enemy = Enemy({0, 1.7f, 10}, {3, 3, 1}, 1000);
  const int impacts = effects->impacts;
  Shoot();
  EXPECT_EQ(rifle().ammoState.bulletsLeft, 7);
  EXPECT_FLOAT_EQ(enemy->hitPoints, 1000 - 8 * 10);
  EXPECT_EQ(rifle().hitState.hitCount, 8);
  EXPECT_EQ(effects->impacts - impacts, 3);
  EXPECT_EQ(effects->lastSurface, fps::ImpactEffects::Surface::Flesh);
  EXPECT_GE(controller->hitTime, 0) << "the hit notice";
}

TEST_F(WeaponHitsTest, ADisabledEnemyTakesNoDamageButStillShowsTheImpact) {
  Load({{"semiAuto", true}, {"damage", 10}});
  RunSeconds(0.5f);
  fps::DamageReceiver* enemy = Enemy({0, 1.7f, 10}, {3, 3, 1}, 100);
  // Only the NpcAi component is switched off; the object and its collider stay active, so the shot
  // still has something to hit.
  enemy->gameObject().GetComponent<fps::NpcAi>()->SetEnabled(false);
  const int impacts = effects->impacts;
  Shoot();
  EXPECT_FLOAT_EQ(enemy->hitPoints, 100);
  EXPECT_EQ(effects->impacts - impacts, 1);
}

// The cast that continues under a water surface damages what lies below it along the same direction, with
// no second impact and no mark.
TEST_F(WeaponHitsTest, AShotIntoWaterDamagesWhatLiesBelowWithoutASecondImpact) {
  Load({{"semiAuto", true}, {"damage", 10}});
  RunSeconds(0.5f);
  // The water spans z 4.9 to 5.1 and the enemy starts at 9.5, so the shot meets the water first.
  Box("Water", {0, 1.7f, 5}, {6, 6, 0.2f}, physics::kNoWaterCast, "Water");
  fps::DamageReceiver* enemy = Enemy({0, 1.7f, 10}, {3, 3, 1}, 100);
  const int impacts = effects->impacts;
  const int marks = effects->marks;
  Shoot();
  EXPECT_FLOAT_EQ(enemy->hitPoints, 90);
  EXPECT_EQ(effects->impacts - impacts, 1);
  EXPECT_EQ(effects->lastSurface, fps::ImpactEffects::Surface::Water);
  EXPECT_EQ(effects->marks - marks, 0);
}

TEST_F(WeaponHitsTest, ALooseBodyIsPushedAlongTheShot) {
  Load({{"semiAuto", true}, {"force", 200}});
  RunSeconds(0.5f);
  // The floor's top and the crate's bottom both lie at y 1, so the crate rests there instead of
  // falling out of the shot's path.
  Box("Floor", {0, 0.9f, 6}, {4, 0.2f, 4});
  engine::GameObject* crate = Box("Crate", {0, 2, 6}, {2, 2, 2});
  crate->SetActive(false);
  crate->AddComponent<physics::Rigidbody>();
  crate->SetActive(true);
  Run(30);  // settled on the floor
  const float before = crate->transform().position().z;
  const int impacts = effects->impacts;
  Shoot();
  EXPECT_EQ(effects->impacts - impacts, 1);
  Run(10);
  EXPECT_GT(crate->transform().position().z, before + 0.01f);
}

TEST_F(WeaponHitsTest, AShotBreaksACrateOnTheWorldLayer) {
  Load({{"semiAuto", true}, {"damage", 10}});
  RunSeconds(0.5f);
  engine::GameObject* crate = Box("Crate", {0, 1.7f, 8}, {2, 2, 1});
  crate->SetActive(false);
  auto* receiver = crate->AddComponent<fps::DamageReceiver>();
  receiver->kind = fps::DamageKind::Breakable;
  // Less than the shot's damage of 10, so one hit is enough.
  receiver->hitPoints = 5;
  crate->SetActive(true);
  Shoot();
  EXPECT_TRUE(receiver->dead);
}

}  // namespace
}  // namespace weapontest
