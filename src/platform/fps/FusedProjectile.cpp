/*
 * Runs a timed charge on a pooled object. Activation undoes what the last explosion switched off
 * and lights the fuse; Tick then waits for the fuse to run out and, after the blast, for the
 * clean-up delay. Explode gathers first and acts second: one sphere query is sorted into
 * characters, plain takers, players and loose bodies, and pushes and damage are handed out from
 * those lists. exploded and returnAt_ are the state that tells Tick which wait is on.
 */
#include "platform/fps/FusedProjectile.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/fps/DamageReceiver.h"
#include "platform/fps/ImpactEffects.h"
#include "platform/fps/PlayerController.h"
#include "platform/fps/PooledSpawner.h"
#include "platform/physics/Physics.h"
#include "platform/render/Renderer.h"

namespace fps {

namespace {

// Whether two objects belong to one thing (the same object, or one above the other): a character's body
// and its hit zones, a crate and its lid.
bool SameFamily(const engine::GameObject& a, const engine::GameObject& b) {
  // Tested both ways because either object may be the higher one; two siblings under one parent do
  // not count as a family.
  return &a == &b || a.IsChildOf(b) || b.IsChildOf(a);
}

}  // namespace

LONGSHOT_REGISTER(FusedProjectile);

void FusedProjectile::Describe(engine::TypeBuilder<FusedProjectile>& b) {
  b.Field("fuseTime", &FusedProjectile::fuseTime)
      .Field("radius", &FusedProjectile::radius)
      .Field("explosionDamage", &FusedProjectile::explosionDamage)
      .Field("blastForce", &FusedProjectile::blastForce)
      .Field("upwardsModifier", &FusedProjectile::upwardsModifier)
      .Field("blastMask", &FusedProjectile::blastMask)
      .Field("requireLineOfSight", &FusedProjectile::requireLineOfSight)
      .Field("fromPlayer", &FusedProjectile::fromPlayer)
      .Field("cleanupDelay", &FusedProjectile::cleanupDelay)
      .Field("exploded", &FusedProjectile::exploded)
      .Field("fuseStartTime", &FusedProjectile::fuseStartTime)
      .Field("takersReached", &FusedProjectile::takersReached)
      .Field("bodiesPushed", &FusedProjectile::bodiesPushed);
  b.Op("LightFuse", &FusedProjectile::LightFuse)
      .Op("Explode", &FusedProjectile::Explode)
      .Op("ReturnToPool", &FusedProjectile::ReturnToPool);
}

void FusedProjectile::OnCreate() {
  // Read before any explosion, because Hide overwrites isKinematic and OnActivate needs the
  // authored value to put back.
  if (auto* body = gameObject().GetComponent<physics::Rigidbody>()) authoredKinematic_ = body->isKinematic;
  for (physics::Collider* c : gameObject().GetComponentsInChildren<physics::Collider>(true))
    ownColliders_.emplace_back(c);
  // Explode adds at most one entry per own collider, so refilling the list never has to grow it.
  ownScratch_.reserve(ownColliders_.size());
}

void FusedProjectile::OnActivate() {
  // A fresh charge from the pool: shown, solid, and its fuse burning from now.
  for (auto& r : hidden_)
    if (render::Renderer* renderer = r.Get()) renderer->SetEnabled(true);
  // The list holds just what Hide switched off, so parts that were already off stay off. It is
  // emptied so that the next Hide starts afresh.
  hidden_.clear();
  for (auto& c : disabled_)
    if (physics::Collider* collider = c.Get()) collider->SetEnabled(true);
  disabled_.clear();
  if (auto* body = gameObject().GetComponent<physics::Rigidbody>()) body->isKinematic = authoredKinematic_;
  exploded = false;
  returnAt_ = -1;
  LightFuse();
}

void FusedProjectile::LightFuse() {
  // Stores a start time, not a countdown, so lighting again moves the deadline: lit at 10 with
  // fuseTime 2 it is due at 12, relit at 11 it is due at 13.
  fuseStartTime = static_cast<float>(engine().time().time);
}

void FusedProjectile::Tick() {
  const float now = static_cast<float>(engine().time().time);
  if (!exploded) {
    if (now >= fuseStartTime + fuseTime) Explode();
  } else if (returnAt_ >= 0 && now >= returnAt_) {
    ReturnToPool();
  }
}

void FusedProjectile::Keep(std::vector<Take>& list, engine::Component* taker, float falloff) {
  for (Take& t : list)
    if (t.taker.Get() == taker) {
      t.falloff = std::max(t.falloff, falloff);
      return;
    }
  // Held as a Ref because damage dealt to earlier takers may remove later ones; the damage loops
  // skip a Ref that comes back null.
  list.push_back(Take{engine::Ref<engine::Component>(taker), falloff});
}

// Relies on ownScratch_, which Explode must fill first, or the charge's own colliders could block
// the line.
bool FusedProjectile::ClearLine(const math::Vec3& center, const math::Vec3& point,
                                physics::Collider& target) {
  // With the centre inside the collider the nearest point can be the centre itself, which leaves
  // no line to cast.
  if (glm::distance(center, point) < 1e-3f) return true;
  auto blocker = physics::Physics(engine()).Linecast({.from = center,
                                                      .to = point,
                                                      .layerMask = static_cast<physics::LayerMask>(blastMask),
                                                      .triggers = physics::QueryTriggerInteraction::kIgnore,
                                                      .ignore = ownScratch_});
  return !blocker || SameFamily(blocker->gameObject(), target.gameObject());
}

void FusedProjectile::Explode() {
  if (exploded) return;
  // Set before any effect or damage, so a call that comes back into Explode from those returns at
  // once.
  exploded = true;
  engine::Engine& eng = engine();
  const math::Vec3 center = transform().position();

  if (ImpactEffects* effects = ImpactEffects::Find(eng)) effects->ExplosionEffect(center);
  if (auto* sound = gameObject().GetComponent<audio::AudioSource>()) sound->Play();

  ownScratch_.clear();
  for (auto& c : ownColliders_)
    if (physics::Collider* collider = c.Get()) ownScratch_.push_back(collider->body());
  physics::Physics(eng).OverlapSphere({.center = center,
                                       .radius = radius,
                                       .layerMask = static_cast<physics::LayerMask>(blastMask),
                                       .triggers = physics::QueryTriggerInteraction::kIgnore,
                                       .ignore = ownScratch_},
                                      overlap_);

  characters_.clear();
  plain_.clear();
  players_.clear();
  bodies_.clear();
  physics::Rigidbody* ownBody = gameObject().GetComponent<physics::Rigidbody>();
  for (physics::Collider* c : overlap_) {
    // Without a closest point the collider's own position is used, which may lie beyond the
    // radius; the clamp below then makes its falloff 0.
    const math::Vec3 nearest = c->ClosestPoint(center).value_or(c->transform().position());
    const float d = glm::distance(center, nearest);
    // With radius 5 and d 2 this is 0.6, so 200 damage becomes 120. A radius of 0 or less skips
    // the division and counts as full strength.
    const float falloff = radius > 0 ? math::Clamp01(1 - d / radius) : 1.0f;
    if (falloff <= 0) continue;
    if (requireLineOfSight && !ClearLine(center, nearest, *c)) continue;

    engine::GameObject& object = c->gameObject();
    bool taken = false;
    object.GetComponents(receivers_);
    for (DamageReceiver* r : receivers_) {
      if (r->kind == DamageKind::Character || r->kind == DamageKind::BodyPart) {
        // A zone without an owner adds no entry, yet the object still counts as taken and the
        // fallbacks below are skipped.
        if (DamageReceiver* owner = r->HealthOwner()) Keep(characters_, owner, falloff);
      } else {
        Keep(plain_, r, falloff);
      }
      taken = true;
    }
    if (!taken)
      if (auto* other = dynamic_cast<engine::Component*>(object.GetComponent<Damageable>())) {
        Keep(plain_, other, falloff);
        taken = true;
      }
    if (!taken)
      if (auto* player = object.GetComponentInParent<PlayerController>()) Keep(players_, player, falloff);

    physics::Rigidbody* body = c->attachedRigidbody();
    // A body with several colliders in reach is listed once, so it gets one push.
    if (body && body != ownBody && !body->isKinematic &&
        std::find(bodies_.begin(), bodies_.end(), body) == bodies_.end())
      bodies_.push_back(body);
  }

  // Pushes first: damage may break, kill or set off what it reaches.
  bodiesPushed = 0;
  // Scaling by mass gives light and heavy bodies a like change of speed: force 15 on 2 kg is an
  // impulse of 30. These are plain pointers, unlike the Refs in the damage lists, so they are used
  // up before damage can remove anything.
  for (physics::Rigidbody* body : bodies_)
    if (body->AddExplosionForce(blastForce * body->mass, center, radius, upwardsModifier,
                                physics::ForceMode::kImpulse))
      ++bodiesPushed;

  takersReached = 0;
  bool hurtCharacter = false;
  for (Take& t : characters_)
    if (auto* r = dynamic_cast<DamageReceiver*>(t.taker.Get())) {
      r->ApplyDamage(explosionDamage * t.falloff, math::Vec3(0), center, &gameObject(), fromPlayer, true);
      hurtCharacter = true;
      ++takersReached;
    }
  for (Take& t : plain_)
    if (auto* d = dynamic_cast<Damageable*>(t.taker.Get())) {
      d->ApplyDamage(explosionDamage * t.falloff);
      ++takersReached;
    }
  for (Take& t : players_)
    if (auto* p = dynamic_cast<PlayerController*>(t.taker.Get())) {
      p->ApplyDamage(explosionDamage * t.falloff, center, DamageCause::Blast);
      ++takersReached;
    }
  if (hurtCharacter && fromPlayer)
    if (auto* player = eng.FindFirst<PlayerController>()) player->ShowHitMarker();

  Hide();
  // The object stays active until then, as Tick has to run to release it: a blast at 12 with
  // cleanupDelay 2 is returned at 14.
  returnAt_ = static_cast<float>(eng.time().time) + cleanupDelay;
}

void FusedProjectile::Hide() {
  for (render::Renderer* r : gameObject().GetComponentsInChildren<render::Renderer>())
    if (r->enabled()) {
      r->SetEnabled(false);
      hidden_.emplace_back(r);
    }
  for (auto& c : ownColliders_)
    if (physics::Collider* collider = c.Get(); collider && collider->enabled()) {
      collider->SetEnabled(false);
      disabled_.emplace_back(collider);
    }
  if (auto* body = gameObject().GetComponent<physics::Rigidbody>()) {
    body->SetVelocity(math::Vec3(0));
    body->isKinematic = true;
  }
}

void FusedProjectile::ReturnToPool() {
  // Cleared first, because exploded stays true until the next activation and Tick would otherwise
  // release the charge again.
  returnAt_ = -1;
  PooledSpawner::Release(gameObject());
}

}  // namespace fps
