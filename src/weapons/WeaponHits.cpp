// WeaponBehavior: HitObject, one cast hit of the shot pass turned into consequences.
//
// - A loose body (one that uses gravity) is pushed at the hit point: force × directionArg ÷ (fixed step ×
//    100), a continuous force; directionArg is not normalised, its length scales the push.
// - Damage by the layer of the hit collider's object: 13 enemy characters (a character receiver and,
//    independently, a body-part zone, each only while its enemy's NpcAi is enabled: an object with both
//    is damaged twice), 1 breakables, 0 falling fruit and then the first of breakable, explosive or land
//    mine. Every damage call is followed by the player's hit notice.
// - A second cast (under a water surface) stops here. Otherwise the effects: a "Flesh" hit shows blood
//    pulled 0.2 toward the camera for the first three flesh hits of a shot pass only (a shotgun blast
//    bleeds three times but all its pellets deal damage); anything else shows its impact and, unless the
//    collider is a trigger volume, a bullet mark.
#include "level/LevelStats.h"
#include "platform/engine/Engine.h"
#include "platform/fps/DamageReceiver.h"
#include "platform/fps/ImpactEffects.h"
#include "platform/fps/NpcAi.h"
#include "platform/fps/PlayerController.h"
#include "platform/physics/Physics.h"
#include "weapons/MineExplosion.h"
#include "weapons/WeaponBehavior.h"

namespace game {

namespace {

bool NpcEnabled(const engine::GameObject& object) {
  const fps::NpcAi* ai = object.GetComponent<fps::NpcAi>();
  return ai && ai->enabled();
}

}  // namespace

void WeaponBehavior::HitObject(const physics::ColliderHit& hit, math::Vec3 directionArg, bool isSecondCast) {
  engine::GameObject& target = hit.gameObject();
  // Push
  if (physics::Rigidbody* rb = hit.rigidbody(); rb && rb->useGravity) {
    const float step = engine().time().fixedDeltaTime;
    rb->AddForceAtPosition(static_cast<float>(hitConfig.force) * directionArg / (step * 100.0f), hit.point,
                           physics::ForceMode::kForce);
  }
  const bool strike = meleeState.meleeActive || strikeCast_;
  hitState.damageAmt = strike ? meleeConfig.offhandMeleeDamage : static_cast<float>(hitConfig.damage);
  // Damage by layer
  auto notice = [&] {
    if (links.FPSPlayerComponent) links.FPSPlayerComponent->ShowHitMarker();
  };
  const math::Vec3 attackerPos = links.mainCamTransform ? CamPosition() : gameObject().transform().position();
  switch (target.layer()) {
    case physics::kEnemy: {
      if (fps::DamageReceiver* character = fps::DamageReceiver::Find(target, fps::DamageKind::Character);
          character && NpcEnabled(target)) {
        character->ApplyDamage(hitState.damageAmt, directionArg, attackerPos, &gameObject(), true, false,
                               nullptr, 0);
        notice();
        if (LevelStats::instance) LevelStats::instance->RecordHit(false, character->dead);
      }
      if (fps::DamageReceiver* zone = fps::DamageReceiver::Find(target, fps::DamageKind::BodyPart)) {
        fps::DamageReceiver* owner = zone->HealthOwner();
        if (owner && NpcEnabled(owner->gameObject())) {
          zone->ApplyDamage(hitState.damageAmt, directionArg, attackerPos, &gameObject(), true, false);
          notice();
          if (LevelStats::instance) LevelStats::instance->RecordHit(zone->isHead, owner->dead);
        }
      }
      break;
    }
    case physics::kBreakable:
      if (fps::DamageReceiver* breakable = fps::DamageReceiver::Find(target, fps::DamageKind::Breakable)) {
        breakable->ApplyDamage(hitState.damageAmt);
        notice();
      }
      break;
    case physics::kWorld: {
      if (fps::DamageReceiver* fruit = fps::DamageReceiver::Find(target, fps::DamageKind::FallingFruit)) {
        fruit->ApplyDamage(hitState.damageAmt);
        notice();
      }
      fps::Damageable* taker = fps::DamageReceiver::Find(target, fps::DamageKind::Breakable);
      if (!taker) taker = fps::DamageReceiver::Find(target, fps::DamageKind::Explosive);
      if (!taker) taker = target.GetComponent<MineExplosion>();
      if (taker) {
        taker->ApplyDamage(hitState.damageAmt);
        notice();
      }
      break;
    }
    default:
      break;
  }
  if (isSecondCast) return;
  // Effects
  fps::ImpactEffects* effects = FindImpactEffects();
  if (!effects) return;
  const bool melee = meleeConfig.meleeSwingDelay != 0 || strike;
  if (target.CompareTag("Flesh")) {
    ++hitState.hitCount;
    if (hitState.hitCount <= 3)
      effects->ImpactEffect(hit.collider, hit.point - CamForward() * 0.2f, false, melee, hit.normal);
  } else {
    effects->ImpactEffect(hit.collider, hit.point, false, melee, hit.normal);
    if (!hit.collider->isTrigger) effects->BulletMarks(hit, melee);
  }
}

}  // namespace game
