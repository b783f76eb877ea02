#pragma once
// Projectile: a body a weapon fires (an arrow, a bolt, a thrown knife) that flies under gravity and
// hurts the first thing it hits. It sits on a pooled object with a Rigidbody and a collider.
//
// The weapon spawns it from its pool, calls InitializeProjectile(), sets `damageBonusAmt`,
// `velocityFactor`, `poolIndex` and `visibleDelay`, and launches the body with an impulse.
//
// Contract (scaled time; the physics runs in fixed steps):
// - Flight: each fixed step, before the physics step moves it, the projectile casts from where it was at
//   the previous step to where its velocity takes it by the end of this one, on `hitMask`, passing over
//   trigger volumes, its own colliders and those given to IgnoreCollider() (the player's capsule for a
//   projectile from the player). The first hit is its hit; it is resolved once (`hit`), and nothing the
//   body touches later hurts anyone. With `alignToVelocity` it keeps facing its velocity while it flies.
// - Damage, once: damage + damageBonusAmt. Every DamageReceiver on the hit collider's object takes it —
//   characters and hit zones as a shot (the flight direction, the launch point as the attacker's
//   position, from the player when `fromPlayer`), the other kinds as a plain amount. An object without a
//   receiver that has a Damageable (the game's mine) takes the plain amount; for a projectile not from the
//   player, the player's PlayerController above the object takes it. Damage dealt by the player's
//   projectile raises the player's hit notice.
// - Push: a hit loose body (dynamic, with gravity) gets an impulse of `force` along the flight at the hit
//   point.
// - Effects: the ImpactEffects impact at the hit point with its normal (not melee), and a bullet mark
//   unless the projectile sticks.
// - Then, with `stickOnHit`: its origin (the tip) goes `stickDepth` × velocityFactor past the hit point
//   along the flight, it faces the flight, its body turns kinematic, its colliders become triggers and it
//   hangs under the hit object (an arrow moves with the crate it is in). With `returnOnHit` (and not
//   sticking) it goes back to its pool at once. With neither it flies on as a harmless loose body.
// - Visibility: its renderers stay hidden until `visibleDelay` s after InitializeProjectile (a launch
//   point just in front of the camera would fill the view).
// - Lifetime: back to its pool `lifetime` s after the launch when it hit nothing, `stuckLifetime` s after
//   sticking. Back to the pool: to the PooledSpawner that made it, else deactivated in place.
// - Release(): what a destroyed mine does with the arrows stuck in it: into the world (kept where it
//   is), body dynamic again, colliders solid, `falling` set. A falling projectile is a harmless loose
//   body (it can be picked up) until it is returned. The game's mine may also do these steps itself.
// - InitializeProjectile() (and each activation) undoes all of that: authored tag, colliders and body
//   kind, not hit, not falling.
//
// Content: {"type": "Projectile", "damage": 40, "stickOnHit": true, "alignToVelocity": true}
#include <string>
#include <vector>

#include "platform/engine/Registry.h"
#include "platform/math/Math.h"
#include "platform/physics/BodyId.h"
#include "platform/physics/LayerMask.h"

namespace physics {
class Collider;
class Rigidbody;
struct ColliderHit;
}  // namespace physics
namespace render {
class Renderer;
}

namespace fps {

class DamageReceiver;
class PlayerController;

class Projectile : public engine::Component {
 public:
  float damage = 25;
  // The most a full pull adds; the weapon sets `damageBonusAmt` (the bonus in force) to pull × this.
  float damageBonus = 0;
  float damageBonusAmt = 0;
  // The weapon's pull fraction (0..1) at the launch; sets how deep a sticking projectile sinks.
  float velocityFactor = 1;
  int poolIndex = -1;
  float visibleDelay = 0;
  int hitMask = static_cast<int>(physics::kAllLayers);
  float force = 2;
  bool fromPlayer = true;
  bool stickOnHit = false;
  bool returnOnHit = true;
  float stickDepth = 0.15f;
  bool alignToVelocity = false;
  float lifetime = 10;
  float stuckLifetime = 20;
  bool falling = false;

  // --- reports --------------------------------------------------------------------------------------------
  bool hit = false;
  bool stuck = false;
  engine::Ref<engine::GameObject> hitObject;
  math::Vec3 hitPoint{0, 0, 0};
  math::Vec3 launchPosition{0, 0, 0};
  float launchTime = 0;

  // The start of a flight (see above).
  void InitializeProjectile();
  // The flight's casts pass over `collider`, and its body stops colliding with this one's (until the
  // projectile is initialised again).
  void IgnoreCollider(physics::Collider* collider);
  void Release();
  void ReturnToPool();

  void OnCreate() override;
  void OnActivate() override;
  void Tick() override;
  void LateTick() override;
  void FixedTick() override;

  static void Describe(engine::TypeBuilder<Projectile>& b);

 private:
  physics::Rigidbody* Body() const;
  void Reset();
  void Resolve(const physics::ColliderHit& contact, const math::Vec3& direction);
  bool ApplyDamage(engine::GameObject& target, float amount, const math::Vec3& direction);
  void Stick(const physics::ColliderHit& contact, const math::Vec3& direction);
  void ShowRenderers(bool show);
  void SetOwnCollidersTrigger(bool trigger);

  std::string authoredTag_;
  bool authoredKinematic_ = false;
  std::vector<engine::Ref<physics::Collider>> ownColliders_;
  std::vector<bool> authoredTrigger_;
  std::vector<engine::Ref<physics::Collider>> ignored_;
  std::vector<physics::BodyId> castIgnore_;  // scratch of each cast: own colliders' bodies and ignored_'s
  std::vector<engine::Ref<render::Renderer>> hidden_;
  std::vector<DamageReceiver*> receivers_;  // scratch of ApplyDamage
  engine::Ref<PlayerController> player_;
  math::Vec3 lastPosition_{0, 0, 0};
  bool shown_ = true;
  bool armed_ = false;
  float returnAt_ = -1;
};

}  // namespace fps
