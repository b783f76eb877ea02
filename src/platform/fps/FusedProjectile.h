#pragma once
// FusedProjectile: a thrown or launched charge (a grenade) that explodes when its fuse runs out. It sits
// on a pooled object with a Rigidbody and a collider, alone or next to a Projectile.
//
// Contract (scaled time):
// - The fuse starts at every activation (each spawn from the pool) and again at LightFuse(); it runs out
//   once `fuseTime` s have passed since then. `fuseTime` is read when it is due, so the weapon may set it
//   right after the spawn (fuseTime × (1 − pull) + 0.2).
// - The explosion (Explode(), at most once per activation): the ImpactEffects explosion at the charge's
//   position and the AudioSource on the object, if any. Then every collider on `blastMask` within
//   `radius` (its own and trigger volumes left out) with a clear line from the centre (when
//   `requireLineOfSight`: the first thing a line cast on `blastMask` meets on the way to the collider's
//   nearest point is that collider's own object or one of its family) is reached with the falloff
//   1 − d ÷ radius, d the distance from the centre to the collider's nearest point (0 inside it):
//     - characters and their hit zones: the character (a zone's owner) takes explosionDamage × falloff
//       as an explosion (no direction, the centre as the attacker's position, from the player when
//       `fromPlayer`), no head bonus;
//     - other DamageReceivers and any other Damageable on the object (the game's mines): the plain
//       amount;
//     - the player (a PlayerController on the object or above it, when nothing else took it): the amount.
//   Each taker is reached once, with the largest falloff of its colliders; a damage taken by a character
//   from the player's charge raises the player's hit notice. Every loose body in reach (its own left
//   out) gets AddExplosionForce(blastForce × its mass, centre, radius, upwardsModifier) as an impulse.
// - After it: the charge is hidden (renderers off, colliders off, body kinematic) and goes back to the
//   pool that made it (else is deactivated) `cleanupDelay` s later, so its sound can play out.
//
// Content: {"type": "FusedProjectile", "fuseTime": 2, "radius": 5, "explosionDamage": 200}
#include <utility>
#include <vector>

#include "platform/engine/Registry.h"
#include "platform/math/Math.h"
#include "platform/physics/BodyId.h"
#include "platform/physics/LayerMask.h"

namespace physics {
class Collider;
class Rigidbody;
}  // namespace physics
namespace render {
class Renderer;
}

namespace fps {

class DamageReceiver;

class FusedProjectile : public engine::Component {
 public:
  float fuseTime = 2;
  float radius = 5;
  float explosionDamage = 200;
  float blastForce = 15;  // impulse per kg of a body's mass
  float upwardsModifier = 3;
  int blastMask = static_cast<int>(physics::kAllLayers);
  bool requireLineOfSight = true;
  bool fromPlayer = true;
  float cleanupDelay = 2;

  // --- reports
  // ----------------------------------------------------------------------------------------------
  bool exploded = false;
  float fuseStartTime = 0;
  // Takers reached and bodies pushed by the last explosion.
  int takersReached = 0;
  int bodiesPushed = 0;

  void LightFuse();
  void Explode();
  void ReturnToPool();

  void OnCreate() override;
  void OnActivate() override;
  void Tick() override;

  static void Describe(engine::TypeBuilder<FusedProjectile>& b);

 private:
  struct Take {
    engine::Ref<engine::Component> taker;
    float falloff = 0;
  };
  static void Keep(std::vector<Take>& list, engine::Component* taker, float falloff);
  bool ClearLine(const math::Vec3& center, const math::Vec3& point, physics::Collider& target);
  void Hide();

  bool authoredKinematic_ = false;
  std::vector<engine::Ref<physics::Collider>> ownColliders_;
  std::vector<physics::BodyId> ownScratch_;
  std::vector<physics::Collider*> overlap_;
  std::vector<DamageReceiver*> receivers_;  // of one taker, kept for its capacity
  std::vector<Take> characters_, plain_, players_;
  std::vector<physics::Rigidbody*> bodies_;
  std::vector<engine::Ref<render::Renderer>> hidden_;
  std::vector<engine::Ref<physics::Collider>> disabled_;
  float returnAt_ = -1;
};

}  // namespace fps
