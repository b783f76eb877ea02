#pragma once
// MineExplosion: a land mine. A mine is two objects, each with this component:
//   the body (`isRadiusCollider` false): two renderers (`myMesh`, `myMesh2`; the second's object also has
//     an Animator), an AudioSource, a BoxCollider that shots and blasts hit, and as its first child
//   the trigger (`isRadiusCollider` true): a trigger SphereCollider whose radius is the blast radius.
//
// Lifecycle:
// - OnActivate: activates the object's first child (the trigger may be authored inactive).
// - OnStart (after the LevelManager, which spawns the player): the effects service is taken from the
//   player the main camera's CameraRig follows (an ImpactEffects on the player, else the scene's) unless
//   content set one; the body copies `radius` from the trigger sphere and settles (AlignToGround). Then,
//   when a uniform draw in [0, 1] exceeds `randomSpawnChance`, the object is destroyed: the body takes the
//   whole mine, a trigger only itself.
//
// Detonation happens once (`detonated` guards every entry):
// - Step-on: a body that is no trigger volume and is on layer 11 (player) or 13 (enemies), or moves with a
//   Rigidbody, entering the trigger marks both components detonated and the body `triggered`, switches
//   the trigger off and starts the body's "Detonate": the beep (`beepFx`, when set), `damageDelay`, the
//   blast, and the damage at once.
// - Damage (ApplyDamage, from shots, other mines, explosives, NPC attacks, projectiles): the body switches
//   its trigger off and starts "Detonate" (blast at once, damage `damageDelay` later) and
//   "DetectDestroyed". A trigger's ApplyDamage does nothing.
// - The blast: the explosion effect at the mine, its Animator off and both renderers hidden,
//   EnemyManager::EnemyDead(body object) (whether or not the mine was registered), and `explosionFX` at a
//   pitch drawn from [0.75, 1] × the time scale.
// - The damage: every collider on `blastMask` within `radius` × 1.5, but the body's own, that has a clear
//   line to the mine (a line cast from its object's position to the mine on `blastMask` whose first hit
//   is the body's BoxCollider), is damaged by its object's layer — 13: character and body-part
//   DamageReceivers as an explosion from the mine (no attacker, not from the player; the enemy's AI state
//   is not consulted); 11: the PlayerController; 0: the first of a breakable or explosive DamageReceiver,
//   another mine (chain reactions) or a falling-fruit DamageReceiver — and its object's Rigidbody is
//   pushed (`blastForce` × mass as an impulse, reach `radius`, upward modifier 3). The body's BoxCollider
//   is switched off afterwards, so the spent mine blocks nothing.
// - A stepped-on mine stays hidden in the scene. A damaged one, once its damage is dealt and its explosion
//   sound has ended (tested every 0.5 s), gives the bullet marks stuck on it back to their pool, drops the
//   arrows stuck in it (free, solid, tagged "Usable", falling) and destroys itself.
// All delays are scaled seconds on the engine's sequences, so a pause holds them.
//
// Content (body): {"type": "MineExplosion", "explosionFX": "explosion", "beepFx": "beep",
//                  "blastMask": 10243, "initPosMask": 1, "myMesh": "Mine/Shell#Renderer",
//                  "myMesh2": "Mine/Lid#Renderer", "randomSpawnChance": 1}
//          (trigger): {"type": "MineExplosion", "isRadiusCollider": true}
#include <string>
#include <vector>

#include "platform/engine/Registry.h"
#include "platform/fps/Damageable.h"
#include "platform/math/Math.h"
#include "platform/physics/Layers.h"
#include "weapons/MineCastHit.h"

namespace audio {
class AudioSource;
}
namespace fps {
class ImpactEffects;
}
namespace physics {
class BoxCollider;
class Collider;
}  // namespace physics
namespace render {
class Renderer;
}

namespace game {

class MineExplosion : public engine::Component, public fps::Damageable {
 public:
  // The effects service (explosion effect, bullet-mark pool).
  engine::Ref<fps::ImpactEffects> WeaponEffectsComponent;
  // Damage given to each receiver in reach.
  float explosionDamage = 200;
  // Beep-to-blast delay of a stepped-on mine; blast-to-damage delay of a damaged one.
  float damageDelay = 0.2f;
  // Explosion push per kilogram of a body's mass.
  float blastForce = 15;
  // Clip names of the explosion and of the warning beep (an empty beep is skipped, its delay kept).
  std::string explosionFX;
  std::string beepFx;
  // Blast radius, copied from the trigger sphere before the first tick.
  float radius = 0;
  // This component is the trigger child.
  bool isRadiusCollider = false;
  // Layers the blast reaches and on which its line of sight is tested; ground layers for settling.
  // (Ints: content has no mask kind.)
  int blastMask = static_cast<int>(
      physics::LayerMaskOf({physics::kWorld, physics::kBreakable, physics::kPlayer, physics::kEnemy}));
  int initPosMask = static_cast<int>(physics::LayerMaskOf({physics::kWorld}));
  // Own object.
  engine::Ref<engine::GameObject> myTransform;
  // The explosion sound has started.
  bool audioPlayed = false;
  // The detonation came from the trigger sphere.
  bool triggered = false;
  // A detonation has begun (once only).
  bool detonated = false;
  // Not read.
  bool inPosition = false;
  // The last line-of-sight cast and the settling cast.
  MineCastHit hit;
  MineCastHit hitInit;
  // Not read.
  math::Vec3 explodePos{0, 0, 0};
  // The visible parts, hidden by the blast; myMesh2's object carries an Animator.
  engine::Ref<render::Renderer> myMesh;
  engine::Ref<render::Renderer> myMesh2;
  // Probability that the mine stays in the level.
  float randomSpawnChance = 1;

  // Blast radius multiplier of the damage overlap, upward modifier of the push, clean-up test interval.
  static constexpr float kReachFactor = 1.5f;
  static constexpr float kUpwardsModifier = 3;
  static constexpr float kDestroyCheckInterval = 0.5f;

  // Detonates the body (see above); the amount is ignored. Ignored on the trigger and once detonated.
  void ApplyDamage(float damage) override;
  // The timed sequences; start them through StartSequence under these names (the bound operations of
  // the same names do).
  engine::Sequence Detonate();
  engine::Sequence DetectDestroyed();
  // Casts 2 m along the mine's own down axis on `initPosMask`; on a hit, turns the mine so that world up
  // lies along the surface normal and moves it onto the hit point.
  void AlignToGround();

  void OnActivate() override;
  void OnStart() override;
  void OnTriggerEnter(physics::Collider& other) override;

  static void Describe(engine::TypeBuilder<MineExplosion>& b);

 private:
  void StartDetonate() { StartSequence("Detonate", Detonate()); }
  void StartDetectDestroyed() { StartSequence("DetectDestroyed", DetectDestroyed()); }
  void TakeEffectsService();
  void Blast();
  void DealDamage();
  void DamageByLayer(engine::GameObject& taker);
  bool SoundPlaying() const;
  void ReturnMarksAndDropArrows();
  physics::BoxCollider* BodyCollider() const;

  engine::Ref<audio::AudioSource> source_;
  // The damage step has run: a damaged mine is never removed before it has dealt its damage.
  bool damageDealt_ = false;
  std::vector<physics::Collider*> overlap_;
};

}  // namespace game
