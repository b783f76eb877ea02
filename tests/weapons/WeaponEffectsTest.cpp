/*
 * Checks what a shot leaves behind besides the hit: an ejected shell, barrel smoke after sustained
 * fire, and tracers. Each test loads the rifle, adds the pool or emitter if the effect needs one,
 * lets half a second pass and then holds fire. Results are read from the weapon's own state, from
 * the spawned object or emitter, or from the render module's tracer list.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "WeaponTestSupport.h"
#include "platform/fps/PooledSpawner.h"
#include "platform/fps/ShellEjector.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/RenderModule.h"

namespace weapontest {
namespace {

class WeaponEffectsTest : public WeaponFixture {
 protected:
  // A pool of shells (pool 0) in the level.
  fps::PooledSpawner* ShellPool() {
    eng.content().AddTemplate("Shell", engine::Json::parse(R"({
      "name": "Shell", "layer": 9,
      "components": [{"type": "Rigidbody", "mass": 0.02}, {"type": "BoxCollider", "size": [0.01, 0.01, 0.03]},
                     {"type": "ShellEjector"}]})"));
    engine::GameObject* pool = eng.CreateObject("Pool");
    // The pool object stays inactive until its entry is added, so the spawner does not become
    // active with an empty list.
    pool->SetActive(false);
    auto* spawner = pool->AddComponent<fps::PooledSpawner>();
    spawner->pools.push_back(fps::PoolEntry{.prefab = {"Shell", eng.content().FindTemplate("Shell")}});
    pool->SetActive(true);
    return spawner;
  }
};

TEST_F(WeaponEffectsTest, EachShotEjectsAShellFromTheFirstPersonPoint) {
  Load({{"semiAuto", true}, {"shellEjectPosition", std::string(kHolder) + "/Rifle/Mesh/Muzzle"}});
  ShellPool();
  RunSeconds(0.5f);
  ASSERT_TRUE(rifle().shellConfig.spawnShell) << "quality 5";
  Hold(true);
  Run(1);
  NoInput();
  engine::GameObject* shell = rifle().shellState.shell.Get();
  ASSERT_NE(shell, nullptr);
  EXPECT_TRUE(shell->activeInHierarchy());
  // The shell must hang under the same parent as the eject point, beside it and not below it.
  EXPECT_EQ(shell->parent(), rifle().shellConfig.shellEjectPosition->parent());
  auto* ejector = shell->GetComponent<fps::ShellEjector>();
  ASSERT_NE(ejector, nullptr);
  EXPECT_TRUE(ejector->running);
  EXPECT_EQ(ejector->weapon.Get(), &rifle());
  // The direction is checked against a range on each axis, not against one exact value.
  const math::Vec3 d = rifle().shellState.shellEjectDirection;
  EXPECT_GE(d.x, 0.7f);
  EXPECT_LE(d.x, 1.1f);
  EXPECT_GE(d.y, 0.45f);
  EXPECT_LE(d.y, 0.825f);
}

// Sustained fire of barrelSmokeShots consecutive shots starts one trail; it waits 0.45 s, then emits
// while the window measured from its start lasts.
TEST_F(WeaponEffectsTest, SustainedFireStartsOneBarrelSmokeTrail) {
  Load({{"fireRate", 0.1}, {"barrelSmokeShots", 3}, {"barrelSmokeDuration", 1.5}});
  engine::GameObject* smokeObject = eng.CreateObject("Smoke");
  // Inactive until configured, so the emitter cannot start with default settings; playOnAwake is
  // off so that only the weapon starts the smoke.
  smokeObject->SetActive(false);
  auto* smoke = smokeObject->AddComponent<render::ParticleEmitter>();
  smoke->playOnAwake = false;
  smoke->emissionRate = 2;
  smoke->maxParticles = 1000;
  smokeObject->SetActive(true);
  rifle().smokeConfig.barrelSmokeParticles = smoke;
  RunSeconds(0.5f);
  Hold(true);
  ASSERT_TRUE(RunUntil([&] { return rifle().smokeState.barrelSmokeActive; }, 60));
  Run(10);
  EXPECT_TRUE(rifle().IsSequenceRunning("BarrelSmoke"));
  NoInput();
  Run(2);
  EXPECT_EQ(smoke->particleCount(), 0) << "the trail waits 0.45 s";
  RunSeconds(0.6f);
  EXPECT_GT(smoke->particleCount(), 0);
  // More than 2.1 s have now passed since the trail began, beyond its 1.5 s. The 0.45 s wait
  // counts towards that duration, which leaves about 1.05 s of actual emission.
  RunSeconds(1.5f);
  EXPECT_FALSE(rifle().smokeState.barrelSmokeActive);
}

TEST_F(WeaponEffectsTest, EveryPelletOfAShotgunDrawsItsOwnTracer) {
  Load({{"projectileCount", 8}, {"semiAuto", true}, {"shotSpread", 0.1}});
  RunSeconds(0.5f);
  // Tracers are counted as a difference, so any already in the list do not matter; the old size is
  // also the index of the first new one.
  const std::size_t before = eng.Get<render::RenderModule>().tracers().size();
  Hold(true);
  Run(1);
  NoInput();
  auto tracers = eng.Get<render::RenderModule>().tracers();
  // Has to stop the test on a mismatch, because the next check indexes two of the new tracers.
  ASSERT_EQ(tracers.size() - before, 8u);
  EXPECT_NE(tracers[before].end, tracers[before + 1].end) << "each along its own pellet";
}

}  // namespace
}  // namespace weapontest
