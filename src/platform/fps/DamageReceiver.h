#pragma once
// DamageReceiver: what takes damage on an enemy, a hit zone, a crate, a barrel or a fruit (see DamageKind).
//
// Contract:
// - Damage is taken only while the component is enabled on an active object and not yet `dead`: an
//   enemy template carries its receiver switched off and stays unhurt until the population switches it
//   on. A non-positive amount changes nothing.
// - Every kind but BodyPart loses `hitPoints`; the first time they reach 0 or less the receiver is
//   `dead` and its kind's end runs at once (Character: nothing more here, the NpcAi listening on the same
//   object stops; Breakable: breaks; Explosive: explodes after `explosionDelay`; FallingFruit: drops).
//   Then the death event is raised exactly once: the C++ listeners (AddDeathListener) in the order they
//   were added, then the content binding `onDeath` (an enemy's NPCEnemey.Dead). Later damage is ignored.
// - A BodyPart zone keeps no hit points: it forwards amount × `damageMultiplier` to its `owner` (the
//   nearest Character receiver above it, found at creation when unset), which records whether the zone
//   `isHead` in its `headshot` report. A zone without an owner logs once and takes nothing.
// - A Character killed with a `body` in its DamageInfo pushes that body along the attack direction by
//   `bodyForce` (an impulse): the limb that was hit flies.
// - Breakable: hides its own renderers and turns off its own colliders (the object stays, so children
//   such as pieces authored below it survive), activates `brokenObject` and instances `brokenTemplate` at
//   its placement, and throws every rigid body of those pieces away from its centre with `breakForce` ×
//   the body's mass (an impulse, reach `breakRadius`).
// - Explosive: the ImpactEffects explosion at its centre, then every collider on `explosionMask` within
//   `explosionRadius` (own colliders excluded) with a clear line from the centre (when
//   `requireLineOfSight`) is reached once per taker: character receivers and zones get
//   `explosionDamage` as an explosion (attacker position the centre, from the player when the damage
//   that set it off was); the player's PlayerController takes `explosionDamage`; any other Damageable
//   (crates, barrels, fruit, the game's mines) takes the plain amount; rigid bodies in reach are pushed
//   with `explosionForce` × their mass (an impulse, upward modifier `explosionUpwardsModifier`). Chains of
//   barrels end because each explodes once.
// - FallingFruit: its rigid body (on the object or above it) becomes dynamic with gravity and wakes.
//
// Content: {"type": "DamageReceiver", "kind": "Character", "hitPoints": 100,
//           "onDeath": [{"target": "Enemy#NPCEnemey", "call": "Dead"}]}
//          {"type": "DamageReceiver", "kind": "BodyPart", "damageMultiplier": 2, "isHead": true}
#include <functional>
#include <vector>

#include "platform/engine/Registry.h"
#include "platform/fps/DamageInfo.h"
#include "platform/fps/DamageKind.h"
#include "platform/fps/Damageable.h"
#include "platform/physics/LayerMask.h"

namespace fps {

class DamageReceiver : public engine::Component, public Damageable {
 public:
  DamageKind kind = DamageKind::Character;
  // Health of every kind but BodyPart.
  float hitPoints = 100;
  // Raised once, when the receiver dies, breaks, explodes or drops (after the C++ listeners).
  engine::EventBinding onDeath;

  // --- reports (written by the receiver) -------------------------------------------------------------------
  bool dead = false;
  // The last damage taken (after a zone's multiplier) and how it came.
  float lastDamage = 0;
  bool headshot = false;  // the last damage came through a zone with isHead
  bool lastFromPlayer = false;
  bool lastExplosion = false;
  math::Vec3 lastDirection{0, 0, 0};
  math::Vec3 lastAttackerPosition{0, 0, 0};
  // The attacking object of the last damage (the weapon, an NPC), or none.
  engine::Ref<engine::GameObject> lastAttacker;

  // --- BodyPart --------------------------------------------------------------------------------------------
  engine::Ref<DamageReceiver> owner;
  float damageMultiplier = 1;
  bool isHead = false;

  // --- Breakable -------------------------------------------------------------------------------------------
  engine::Ref<engine::GameObject> brokenObject;  // shown when broken (authored inactive)
  engine::TemplateRef brokenTemplate;            // instanced at the receiver's placement when broken
  float breakForce = 4;                          // impulse per kg of mass given to each piece
  float breakRadius = 2;

  // --- Explosive -------------------------------------------------------------------------------------------
  float explosionDamage = 200;
  float explosionRadius = 5;
  float explosionForce = 15;  // impulse per kg of mass
  float explosionUpwardsModifier = 3;
  // Seconds (scaled) between dying and the blast; barrels set off by a blast wait it too.
  float explosionDelay = 0;
  // Layers the blast reaches and on which its line of sight is tested (an int: content has no mask kind).
  int explosionMask = static_cast<int>(physics::kAllLayers);
  bool requireLineOfSight = true;
  bool exploded = false;  // report

  // Takes one damage call (see the contract above).
  void ApplyDamage(const DamageInfo& info);
  // The shot and blast form the game's hit rules use.
  void ApplyDamage(float amount, math::Vec3 direction, math::Vec3 attackerPosition,
                   engine::GameObject* attacker, bool fromPlayer, bool explosion,
                   physics::Rigidbody* body = nullptr, float bodyForce = 0);
  // A plain amount (breakables, fruit, explosives, and blasts reaching any receiver).
  void ApplyDamage(float damage) override;
  // Bindable forms: an amount, and lethal damage (what is left of the owner's hit points, + 1).
  void TakeDamage(float damage) { ApplyDamage(damage); }
  void Kill();

  // A listener of the death event; returns an id for RemoveDeathListener. Listeners run before `onDeath`.
  int AddDeathListener(std::function<void(DamageReceiver&)> listener);
  void RemoveDeathListener(int id);

  // The receiver that keeps the hit points: the owner for a zone (may be none), itself otherwise.
  DamageReceiver* HealthOwner();
  // The first receiver of `kind` on `object` (not its children), or nullptr.
  static DamageReceiver* Find(const engine::GameObject& object, DamageKind kind);

  void OnCreate() override;

  static void Describe(engine::TypeBuilder<DamageReceiver>& b);

 private:
  // Takes the damage; `throughHead` when a head zone forwarded it. False when it was not taken.
  bool Take(const DamageInfo& info, bool throughHead);
  void Die(const DamageInfo& info);
  void Break();
  void Explode();
  void Drop();

  struct Listener {
    int id;
    std::function<void(DamageReceiver&)> call;
  };
  std::vector<Listener> listeners_;
  int nextListenerId_ = 1;
  bool warnedNoOwner_ = false;
  bool explodeFromPlayer_ = false;
};

}  // namespace fps
