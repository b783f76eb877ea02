#pragma once
// NpcAttacker: an enemy's gun. NpcAi asks it to fire at the player; it paces shots, aims with a spread
// that its accuracy narrows, and resolves each shot with a ray cast that cover blocks.
//
// - Switched on by the population with the rest of the enemy; while disabled it never fires.
// - A shot may leave when `fireInterval` scaled seconds have passed since the last (the first at once).
// - Aim: from the muzzle (the `muzzle` object, else the object's position + up × `muzzleHeight`) toward
//   the target's body centre, turned by a random angle in [0, (1 − accuracy) × `maxSpread`] degrees in a
//   random direction (accuracy 1 never misses an open target; 0 spreads over `maxSpread`).
// - The ray reaches `range` metres on `attackMask` (triggers and own colliders excluded). The first
//   thing hit takes the shot: the player (a PlayerController on the hit object or above it) takes
//   `damage` from the muzzle's position; another enemy (layer 13) takes nothing (no friendly fire); any
//   other Damageable (a crate, a barrel, the game's mine) takes `damage` as a plain amount; a wall takes
//   nothing. So cover on `attackMask` between the two blocks the shot.
// - Each shot plays `fireSound` once (when set), shows a tracer and, at what it hit, the ImpactEffects
//   impact (from an NPC) through the scene's ImpactEffects, when there is one.
//
// Content: {"type": "NpcAttacker", "enabled": false, "damage": 8, "accuracy": 0.7, "fireInterval": 1.2,
//           "range": 30}
#include "platform/engine/Registry.h"
#include "platform/math/Math.h"
#include "platform/physics/BodyId.h"
#include "platform/physics/Layers.h"

#include <vector>

namespace audio {
class AudioSource;
}

namespace fps {

class NpcAttacker : public engine::Component {
 public:
  // Set on the object's Animator with every shot (the figure's recoil).
  static constexpr const char* kFireTrigger = "Fire";
  float damage = 10;
  float accuracy = 0.8f;  // 0 … 1
  float maxSpread = 8;    // degrees of aim error at accuracy 0
  float fireInterval = 1;
  float range = 30;
  // Layers a shot can hit (an int: content has no mask kind); cover on them blocks, the player's layer
  // must be in it.
  int attackMask =
      static_cast<int>(physics::LayerMaskOf({physics::kWorld, physics::kBreakable, physics::kPlayer}));
  engine::Ref<engine::GameObject> muzzle;
  float muzzleHeight = 1.5f;
  engine::Ref<audio::AudioSource> fireSound;
  bool useTracers = true;

  // --- reports ---------------------------------------------------------------------------------------------
  double lastFireTime = -1e9;
  int shotsFired = 0;
  int hits = 0;  // shots that reached the player

  // Whether a shot may leave now (enabled, on an active object, interval passed).
  bool Ready() const;
  // Fires one shot at `target` when Ready(); returns whether it reached the player.
  bool FireAt(engine::GameObject& target);
  // The muzzle's world position.
  math::Vec3 MuzzlePosition() const;

  void OnCreate() override;

  static void Describe(engine::TypeBuilder<NpcAttacker>& b);

 private:
  std::vector<physics::Collider*> ownColliders_;  // kept between shots, so that a shot allocates nothing
  std::vector<physics::BodyId> ownBodies_;        // theirs, passed over by the shot
};

}  // namespace fps
