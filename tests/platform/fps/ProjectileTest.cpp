/*
 * Fires pooled projectiles at box targets and checks damage, effects and the way back to the pool.
 * An arrow flies by its rigidbody, hurts what it hits once, and then either returns or sticks to
 * the target until released. A fused charge waits out its time, hurts receivers by distance,
 * pushes loose bodies and returns after a delay. Both kinds come from one pool component, with
 * arrows at index 0 and charges at index 1. State left on a reused copy matters, so the tests also
 * check what a second spawn gets.
 */
#include "platform/fps/Projectile.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/engine/Content.h"
#include "platform/engine/Engine.h"
#include "platform/fps/DamageReceiver.h"
#include "platform/fps/FusedProjectile.h"
#include "platform/fps/ImpactEffects.h"
#include "platform/fps/PooledSpawner.h"
#include "platform/physics/Physics.h"
#include "platform/render/Renderer.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

constexpr const char* kArrow = R"({
  "name": "Arrow",
  "components": [{"type": "Rigidbody", "mass": 0.05}, {"type": "SphereCollider", "radius": 0.03},
                 {"type": "Projectile", "damage": 30}, {"type": "Renderer"}]
})";
// Gravity is off so that the charge stays where it is spawned; the distances in the blast test
// depend on that.
constexpr const char* kGrenade = R"({
  "name": "Grenade",
  "components": [{"type": "Rigidbody", "useGravity": false}, {"type": "SphereCollider", "radius": 0.05},
                 {"type": "FusedProjectile", "fuseTime": 1, "radius": 5, "explosionDamage": 50,
                  "cleanupDelay": 0.5},
                 {"type": "Renderer"}]
})";
constexpr const char* kPool = R"({
  "name": "Pool",
  "components": [{"type": "PooledSpawner",
                  "pools": [{"prefab": "Arrow", "maxCount": 4}, {"prefab": "Grenade", "maxCount": 2}]}]
})";

class ProjectileTest : public ::testing::Test {
 public:
  void SetUp() override {
    eng.content().AddTemplate("Arrow", engine::Json::parse(kArrow));
    eng.content().AddTemplate("Grenade", engine::Json::parse(kGrenade));
    eng.content().AddTemplate("Pool", engine::Json::parse(kPool));
    pool = eng.Instantiate(*eng.content().FindTemplate("Pool"))->GetComponent<fps::PooledSpawner>();
    effects = eng.CreateObject("Effects")->AddComponent<fps::ImpactEffects>();
    // The pool here holds arrows and grenades but no bullet marks, so the effects get an index
    // that names neither.
    effects->bulletMarkPoolIndex = -1;
  }

  // An enemy-like target: a box on the enemy layer with a character receiver, `x` metres to the side.
  fps::DamageReceiver* Target(const char* name, math::Vec3 at) {
    engine::GameObject* object = eng.CreateObject(name);
    // The object is inactive while layer and position are set, so the collider comes to life on
    // the right layer and in the right place.
    object->SetActive(false);
    object->SetLayer(physics::kEnemy);
    object->transform().localPosition = at;
    object->AddComponent<physics::BoxCollider>();
    auto* receiver = object->AddComponent<fps::DamageReceiver>();
    object->SetActive(true);
    return receiver;
  }
  void Run(float seconds) {
    for (int i = 0, n = static_cast<int>(seconds / kDt + 0.5f); i < n; ++i)
      eng.Frame(kDt);
  }

  engine::Engine eng;
  fps::PooledSpawner* pool = nullptr;
  fps::ImpactEffects* effects = nullptr;
};

TEST_F(ProjectileTest, HitsItsTargetOnceThenSticksOrGoesBack) {
  for (bool stick : {false, true}) {
    SCOPED_TRACE(stick ? "sticking arrow" : "bolt");
    fps::DamageReceiver* target = Target(stick ? "Crate" : "Enemy", {0, 1, 10});
    engine::GameObject* arrow = pool->Spawn(0, {0, 1, 0}, math::Identity());
    auto* projectile = arrow->GetComponent<fps::Projectile>();
    projectile->stickOnHit = stick;
    projectile->InitializeProjectile();
    projectile->damageBonusAmt = 5;
    projectile->visibleDelay = 0.1f;
    auto* body = arrow->GetComponent<physics::Rigidbody>();
    // At 40 m/s the 9.5 m to the front of the box take about 0.24 s. The arrow is still in flight
    // after the first 0.15 s and has hit well before 0.65 s. Even full earth gravity would lower
    // it by only about 0.3 m, less than the half metre down to the box's lower edge.
    body->AddForce({0, 0, 40}, physics::ForceMode::kVelocityChange);
    auto* renderer = arrow->GetComponent<render::Renderer>();
    EXPECT_FALSE(renderer->enabled()) << "hidden right at the launch point";
    // The effects object serves both rounds, so the count is compared with its value before this
    // shot.
    const int impacts = effects->impacts;

    Run(0.15f);
    EXPECT_TRUE(renderer->enabled() || !arrow->activeSelf());
    Run(0.5f);
    EXPECT_TRUE(projectile->hit);
    EXPECT_FLOAT_EQ(target->hitPoints, 100 - 35) << "damage and bonus, once";
    EXPECT_TRUE(target->lastFromPlayer);
    EXPECT_EQ(effects->impacts, impacts + 1);
    Run(1);
    EXPECT_FLOAT_EQ(target->hitPoints, 65) << "nothing more after the hit";

    if (!stick) {
      EXPECT_FALSE(arrow->activeSelf()) << "a bolt goes back to its pool";
      // Nothing is prewarmed, so the bolt is the one arrow made so far, and the sticking round
      // then reuses it.
      EXPECT_EQ(pool->freeCount(0), 1);
    } else {
      EXPECT_TRUE(projectile->stuck);
      EXPECT_EQ(arrow->parent(), &target->gameObject()) << "the arrow moves with what it is in";
      EXPECT_TRUE(body->isKinematic);
      // The box is 1 m deep and centred at z = 10, so its front face is at 9.5, and the arrow sits
      // stickDepth beyond it.
      EXPECT_NEAR(arrow->transform().position().z, 9.5f + projectile->stickDepth, 0.05f);

      projectile->Release();  // what a destroyed mine does with it
      EXPECT_EQ(arrow->parent(), nullptr);
      EXPECT_TRUE(projectile->falling);
      const float y = arrow->transform().position().y;
      Run(0.3f);
      EXPECT_LT(arrow->transform().position().y, y - 0.1f) << "it drops";
      EXPECT_FLOAT_EQ(target->hitPoints, 65);
    }
    // The next round puts its target in the same place, so this one has to be gone first.
    eng.Destroy(&target->gameObject());
  }
}

TEST_F(ProjectileTest, FusedChargeExplodesAfterItsFuseWithDamageFallingOffWithDistance) {
  // Box edges 1, 3 and 6 metres from the charge (boxes of size 1 centred half a metre further).
  fps::DamageReceiver* near = Target("Near", {1.5f, 1, 0});
  fps::DamageReceiver* far = Target("Far", {-3.5f, 1, 0});
  fps::DamageReceiver* outside = Target("Outside", {0, 1, 6.5f});
  engine::GameObject* crate = eng.CreateObject("Crate");
  crate->SetActive(false);
  crate->transform().localPosition = {0, 1, -2.5f};
  crate->AddComponent<physics::BoxCollider>();
  // The crate has a body but no receiver, so it counts among the pushed and not among the damaged.
  // Without gravity, its motion comes from the blast.
  auto* crateBody = crate->AddComponent<physics::Rigidbody>();
  crateBody->useGravity = false;
  crate->SetActive(true);

  engine::GameObject* charge = pool->Spawn(1, {0, 1, 0}, math::Identity());
  auto* fused = charge->GetComponent<fps::FusedProjectile>();
  Run(0.9f);
  EXPECT_FALSE(fused->exploded);
  EXPECT_FLOAT_EQ(near->hitPoints, 100);

  Run(0.2f);
  ASSERT_TRUE(fused->exploded);
  // Damage falls off linearly from 50 at the centre to 0 at 5 m, measured to the nearest edge of
  // the box. At 1 m it is 40, leaving 60; at 3 m it is 20, leaving 80.
  EXPECT_NEAR(near->hitPoints, 100 - 50 * (1 - 1 / 5.0f), 1e-3f);
  EXPECT_NEAR(far->hitPoints, 100 - 50 * (1 - 3 / 5.0f), 1e-3f);
  EXPECT_FLOAT_EQ(outside->hitPoints, 100) << "beyond the radius";
  EXPECT_TRUE(near->lastExplosion);
  EXPECT_EQ(fused->takersReached, 2);
  EXPECT_EQ(fused->bodiesPushed, 1);
  EXPECT_LT(crateBody->velocity().z, -0.1f) << "pushed away from the blast";
  EXPECT_FALSE(charge->GetComponent<render::Renderer>()->enabled()) << "the charge is gone";

  // 1.7 s in total, past the 1 s fuse plus the 0.5 s clean-up delay.
  Run(0.6f);
  EXPECT_FALSE(charge->activeSelf());
  // The pool may hold two charges, so getting the same one back shows that it was returned and not
  // recycled for want of room.
  EXPECT_EQ(pool->Spawn(1, {0, 1, 0}, math::Identity()), charge) << "reused";
  EXPECT_FALSE(fused->exploded) << "with a fresh fuse";
  EXPECT_TRUE(charge->GetComponent<render::Renderer>()->enabled());
}

}  // namespace
