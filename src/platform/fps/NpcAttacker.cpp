/*
 * Settles each enemy shot within the call that fires it, with a ray cast and no projectile in
 * flight. FireAt passes the Ready gate, stamps the time, bends the aim through Deviate, starts
 * sound and animation, then casts from MuzzlePosition and hands the damage to whatever was struck
 * first. A caller may ask every frame, since the time passed since lastFireTime sets the pace. Two
 * member vectors are refilled for each shot to keep the ray off the shooter's own bodies.
 */
#include "platform/fps/NpcAttacker.h"
#include "platform/fps/DamageReceiver.h"
#include "platform/fps/NpcAi.h"

#include <cmath>

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/fps/Damageable.h"
#include "platform/fps/ImpactEffects.h"
#include "platform/fps/PlayerController.h"
#include "platform/physics/Physics.h"

namespace fps {

namespace {

// `direction` turned by `degrees` toward a random side.
math::Vec3 Deviate(const math::Vec3& direction, float degrees, engine::Random& random) {
  if (degrees <= 0) return direction;
  // The cross product below shrinks to nothing when the direction is parallel to its seed, and
  // normalizing that would give NaN, so a nearly vertical aim is crossed with right instead of up.
  const math::Vec3 axisSeed = std::abs(direction.y) < 0.99f ? math::kUp : math::kRight;
  const math::Vec3 side = glm::normalize(glm::cross(direction, axisSeed));
  const float around = random.Range(0.0f, 360.0f) * math::kDegToRad;
  // Rolling the side vector about the aim picks where the shot strays; tilting the aim about the
  // result then bends it by exactly the drawn angle, whatever the roll.
  const math::Vec3 axis = glm::angleAxis(around, direction) * side;
  const float angle = random.Range(0.0f, degrees) * math::kDegToRad;
  return glm::normalize(glm::angleAxis(angle, axis) * direction);
}

}  // namespace

LONGSHOT_REGISTER(NpcAttacker);

void NpcAttacker::Describe(engine::TypeBuilder<NpcAttacker>& b) {
  b.Field("damage", &NpcAttacker::damage)
      .Field("accuracy", &NpcAttacker::accuracy)
      .Field("maxSpread", &NpcAttacker::maxSpread)
      .Field("fireInterval", &NpcAttacker::fireInterval)
      .Field("range", &NpcAttacker::range)
      .Field("attackMask", &NpcAttacker::attackMask)
      .Field("muzzle", &NpcAttacker::muzzle)
      .Field("muzzleHeight", &NpcAttacker::muzzleHeight)
      .Field("fireSound", &NpcAttacker::fireSound)
      .Field("useTracers", &NpcAttacker::useTracers)
      .Field("shotsFired", &NpcAttacker::shotsFired)
      .Field("hits", &NpcAttacker::hits);
}

math::Vec3 NpcAttacker::MuzzlePosition() const {
  if (const engine::GameObject* m = muzzle.Get()) return m->transform().position();
  return transform().position() + math::kUp * muzzleHeight;
}

bool NpcAttacker::Ready() const {
  return IsActiveAndEnabled() && engine().time().time - lastFireTime >= fireInterval;
}

void NpcAttacker::OnCreate() {
  // Sized with the enemy, so that its first shot (in the middle of a fight) allocates nothing either.
  gameObject().GetComponentsInChildren<physics::Collider>(ownColliders_, true);
  ownBodies_.reserve(ownColliders_.size());
}

bool NpcAttacker::FireAt(engine::GameObject& target) {
  if (!Ready()) return false;
  engine::Engine& eng = engine();
  // Stamped before the ray is cast, so a miss uses up the interval like a hit.
  lastFireTime = eng.time().time;
  ++shotsFired;

  math::Vec3 aim = target.transform().position();
  if (const auto* capsule = target.GetComponent<physics::CharacterController>())
    aim += capsule->center * target.transform().lossyScale();
  const math::Vec3 origin = MuzzlePosition();
  math::Vec3 direction = aim - origin;
  // With the target right on the muzzle there is no direction to normalize, so the shooter's
  // forward is used.
  if (glm::length(direction) < 1e-4f) direction = transform().forward();
  direction = glm::normalize(direction);
  // With accuracy 0.8 and maxSpread 8 the tilt is at most (1 - 0.8) × 8 = 1.6 degrees; the clamp
  // keeps an accuracy below 0 from spreading past maxSpread.
  direction = Deviate(direction, (1 - std::clamp(accuracy, 0.0f, 1.0f)) * maxSpread, eng.random());

  if (audio::AudioSource* sound = fireSound.Get()) sound->PlayOneShot(sound->resolvedClip());
  if (anim::Animator* a = gameObject().GetComponent<anim::Animator>()) a->SetTrigger(kFireTrigger);

  gameObject().GetComponentsInChildren<physics::Collider>(ownColliders_);
  ownBodies_.clear();
  for (physics::Collider* c : ownColliders_)
    ownBodies_.push_back(c->body());
  auto hit = physics::Physics(eng).Raycast({.origin = origin,
                                            .direction = direction,
                                            .maxDistance = range,
                                            .layerMask = static_cast<physics::LayerMask>(attackMask),
                                            .triggers = physics::QueryTriggerInteraction::kIgnore,
                                            .ignore = ownBodies_});
  ImpactEffects* effects = ImpactEffects::Find(eng);
  // A miss draws its tracer out to the full range.
  if (effects && useTracers) effects->EmitTracer(direction, origin, hit ? hit->distance : range, 0, false);
  if (!hit) return false;

  engine::GameObject& struck = hit->gameObject();
  if (effects) effects->ImpactEffect(hit->collider, hit->point, true, false, hit->normal);
  if (PlayerController* player = struck.GetComponentInParent<PlayerController>()) {
    player->ApplyDamage(damage, origin, DamageCause::Shot);
    ++hits;
    return true;
  }
  if (struck.layer() == physics::kEnemy) {
    // An NPC never hurts its own side; in a faction war a shot at the other side's NPC hits it.
    const auto* shooter = gameObject().GetComponent<NpcAi>();
    if (auto* victim = struck.GetComponentInParent<NpcAi>();
        shooter && victim && victim->faction != shooter->faction)
      if (DamageReceiver* receiver = victim->damageReceiver.Get())
        receiver->ApplyDamage(damage, direction, origin, &gameObject(), false, false);
    // False even when the other side's NPC was wounded: the result and the hits count tell of the
    // player alone.
    return false;
  }
  if (Damageable* other = struck.GetComponent<Damageable>()) other->ApplyDamage(damage);
  return false;
}

}  // namespace fps
