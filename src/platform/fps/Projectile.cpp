/*
 * Flies a projectile from launch to impact and hands it back to the pool. Activation runs Reset,
 * which arms it; each physics step then casts a ray along its path, and the first contact goes to
 * Resolve for damage, push and effects. After that it sticks, returns at once or waits for its
 * deadline, which Tick checks. Since copies are reused, Reset has to undo whatever a previous
 * flight changed. A weapon calls InitializeProjectile after the spawn to add launch hiding and to
 * ignore the player's capsule.
 */
#include "platform/fps/Projectile.h"

#include "platform/engine/Engine.h"
#include "platform/fps/DamageReceiver.h"
#include "platform/fps/ImpactEffects.h"
#include "platform/fps/PlayerController.h"
#include "platform/fps/PooledSpawner.h"
#include "platform/physics/Physics.h"
#include "platform/render/Renderer.h"

namespace fps {

LONGSHOT_REGISTER(Projectile);

void Projectile::Describe(engine::TypeBuilder<Projectile>& b) {
  b.Field("damage", &Projectile::damage)
      .Field("damageBonus", &Projectile::damageBonus)
      .Field("damageBonusAmt", &Projectile::damageBonusAmt)
      .Field("velocityFactor", &Projectile::velocityFactor)
      .Field("poolIndex", &Projectile::poolIndex)
      .Field("visibleDelay", &Projectile::visibleDelay)
      .Field("hitMask", &Projectile::hitMask)
      .Field("force", &Projectile::force)
      .Field("fromPlayer", &Projectile::fromPlayer)
      .Field("stickOnHit", &Projectile::stickOnHit)
      .Field("returnOnHit", &Projectile::returnOnHit)
      .Field("stickDepth", &Projectile::stickDepth)
      .Field("alignToVelocity", &Projectile::alignToVelocity)
      .Field("lifetime", &Projectile::lifetime)
      .Field("stuckLifetime", &Projectile::stuckLifetime)
      .Field("falling", &Projectile::falling)
      .Field("hit", &Projectile::hit)
      .Field("stuck", &Projectile::stuck)
      .Field("hitObject", &Projectile::hitObject)
      .Field("hitPoint", &Projectile::hitPoint)
      .Field("launchPosition", &Projectile::launchPosition)
      .Field("launchTime", &Projectile::launchTime);
  b.Op("InitializeProjectile", &Projectile::InitializeProjectile)
      .Op("Release", &Projectile::Release)
      .Op("ReturnToPool", &Projectile::ReturnToPool);
}

physics::Rigidbody* Projectile::Body() const {
  return gameObject().GetComponent<physics::Rigidbody>();
}

// Records the authored tag, kinematic flag and trigger flags once, before a flight alters them, so
// that Reset can restore them. `ownColliders_` and `authoredTrigger_` share their index and must
// grow together.
void Projectile::OnCreate() {
  authoredTag_ = gameObject().tag();
  if (physics::Rigidbody* body = Body()) authoredKinematic_ = body->isKinematic;
  for (physics::Collider* c : gameObject().GetComponents<physics::Collider>()) {
    ownColliders_.emplace_back(c);
    authoredTrigger_.push_back(c->isTrigger);
  }
  castIgnore_.reserve(ownColliders_.size() + 4);
}

void Projectile::OnActivate() {
  Reset();
}

void Projectile::InitializeProjectile() {
  // Runs again after the one in OnActivate. It empties `ignored_` and shows the renderers, so
  // hiding and IgnoreCollider have to follow it.
  Reset();
  // Hidden from the launch until LateTick finds `visibleDelay` passed: the weapon sets the delay after
  // this call. A plain activation (a projectile placed in a level) stays shown.
  ShowRenderers(false);
  if (fromPlayer) {
    // Kept for the hit marker in Resolve as well. Ignoring the capsule stops a shot that starts
    // inside or near the player from hitting its own shooter.
    player_.Reset(engine().FindFirst<PlayerController>());
    if (PlayerController* p = player_.Get())
      if (auto* capsule = p->gameObject().GetComponent<physics::CharacterController>())
        IgnoreCollider(capsule);
  }
}

void Projectile::Reset() {
  engine::GameObject& self = gameObject();
  self.SetTag(authoredTag_);
  if (physics::Rigidbody* body = Body()) body->isKinematic = authoredKinematic_;
  // False means "as authored" here, not "solid": a collider authored as a trigger stays one.
  SetOwnCollidersTrigger(false);
  hit = stuck = falling = false;
  hitObject.Reset();
  launchPosition = lastPosition_ = transform().position();
  launchTime = static_cast<float>(engine().time().time);
  // The flight deadline: launched at time 10 with a lifetime of 5, it returns at 15. Stick
  // replaces it on impact.
  returnAt_ = launchTime + lifetime;
  auto& world = physics::Physics(engine()).world();
  // The ignore pairs live in the physics world, so they are lifted before the list is cleared.
  // Otherwise a reused copy would go on passing through the colliders of its last flight.
  for (auto& other : ignored_)
    if (physics::Collider* o = other.Get())
      for (auto& own : ownColliders_)
        if (physics::Collider* c = own.Get()) world.IgnoreCollision(c->body(), o->body(), false);
  ignored_.clear();
  armed_ = true;
  ShowRenderers(true);
}

void Projectile::IgnoreCollider(physics::Collider* collider) {
  if (!collider) return;
  for (auto& other : ignored_)
    if (other.Get() == collider) return;
  ignored_.emplace_back(collider);
  auto& world = physics::Physics(engine()).world();
  for (auto& own : ownColliders_)
    if (physics::Collider* c = own.Get()) world.IgnoreCollision(c->body(), collider->body());
}

void Projectile::SetOwnCollidersTrigger(bool trigger) {
  for (std::size_t i = 0; i < ownColliders_.size(); ++i)
    if (physics::Collider* c = ownColliders_[i].Get()) c->isTrigger = trigger || authoredTrigger_[i];
}

void Projectile::ShowRenderers(bool show) {
  // Only renderers that hiding switched off are switched on again, so one authored as disabled
  // stays disabled. Hiding twice adds nothing, since the second pass finds them already off.
  if (show) {
    for (auto& r : hidden_)
      if (render::Renderer* renderer = r.Get()) renderer->SetEnabled(true);
    hidden_.clear();
  } else {
    for (render::Renderer* r : gameObject().GetComponentsInChildren<render::Renderer>(true))
      if (r->enabled()) {
        r->SetEnabled(false);
        hidden_.emplace_back(r);
      }
  }
  shown_ = show;
}

void Projectile::Tick() {
  if (!armed_) return;
  if (static_cast<float>(engine().time().time) >= returnAt_) ReturnToPool();
}

void Projectile::LateTick() {
  // After every Tick and the sequences of the frame, before it is drawn: a launch in this frame is hidden
  // in its first picture.
  if (!shown_ && static_cast<float>(engine().time().time) >= launchTime + visibleDelay) ShowRenderers(true);
}

// Sweeps from the position at the previous step to where the velocity will carry the body in this
// one, so that thin colliders are not skipped. At speed 300 with a step of 0.02 that is 6 units
// behind plus 6 ahead; the first step after a launch has only the 6 ahead.
void Projectile::FixedTick() {
  if (!armed_ || hit || falling) return;
  physics::Rigidbody* body = Body();
  const math::Vec3 position = transform().position();
  if (!body || body->isKinematic) {
    // Keeps up while the body is not simulated, so that the first sweep after it becomes dynamic
    // does not start from an old place.
    lastPosition_ = position;
    return;
  }
  const math::Vec3 velocity = body->velocity();
  const math::Vec3 end = position + velocity * engine().time().fixedDeltaTime;
  const math::Vec3 travel = end - lastPosition_;
  const float length = glm::length(travel);
  // Guards the division by `length` below when the projectile has barely moved.
  if (length > 1e-5f) {
    castIgnore_.clear();
    for (auto& own : ownColliders_)
      if (physics::Collider* c = own.Get()) castIgnore_.push_back(c->body());
    for (auto& other : ignored_)
      if (physics::Collider* c = other.Get()) castIgnore_.push_back(c->body());
    const math::Vec3 direction = travel / length;
    auto contact = physics::Physics(engine()).Raycast({.origin = lastPosition_,
                                                       .direction = direction,
                                                       .maxDistance = length,
                                                       .layerMask = static_cast<physics::LayerMask>(hitMask),
                                                       .triggers = physics::QueryTriggerInteraction::kIgnore,
                                                       .ignore = castIgnore_});
    if (contact) {
      Resolve(*contact, direction);
      return;
    }
  }
  // Compares the squared speed, so 0.25 means 0.5 units per second. Below that the last rotation
  // is kept, as a near-zero velocity gives no dependable direction.
  if (alignToVelocity && glm::dot(velocity, velocity) > 0.25f)
    transform().SetRotation(math::LookRotation(velocity));
  lastPosition_ = position;
}

void Projectile::Resolve(const physics::ColliderHit& contact, const math::Vec3& direction) {
  // Ends the casts in FixedTick until the next Reset, so one flight resolves one contact.
  hit = true;
  engine::GameObject& target = contact.gameObject();
  hitObject.Reset(&target);
  hitPoint = contact.point;

  const bool damaged = ApplyDamage(target, damage + damageBonusAmt, direction);
  if (damaged && fromPlayer)
    if (PlayerController* p = player_.Get()) p->ShowHitMarker();

  if (physics::Rigidbody* loose = contact.rigidbody();
      loose && loose->useGravity && !loose->isKinematic && force != 0)
    loose->AddForceAtPosition(direction * force, contact.point, physics::ForceMode::kImpulse);

  if (ImpactEffects* effects = ImpactEffects::Find(engine())) {
    effects->ImpactEffect(contact.collider, contact.point, !fromPlayer, false, contact.normal);
    // A sticking projectile stays visible in the surface itself, so it leaves no bullet mark.
    if (!stickOnHit) effects->BulletMarks(contact, false);
  }

  // With neither flag set the projectile stays active but casts no more, and Tick returns it when
  // its lifetime ends.
  if (stickOnHit)
    Stick(contact, direction);
  else if (returnOnHit)
    ReturnToPool();
}

// Tries the target's DamageReceivers first, then a Damageable, then a PlayerController on it or
// above it, the last only for shots that are not the player's. The result says whether anything
// took the damage, and decides if the hit marker shows.
bool Projectile::ApplyDamage(engine::GameObject& target, float amount, const math::Vec3& direction) {
  if (amount <= 0) return false;
  bool any = false;
  engine::Ref<engine::GameObject> alive(&target);
  // A copy of the list: damage may end the target (its receivers stop where it does).
  target.GetComponents(receivers_);
  for (DamageReceiver* r : receivers_) {
    if (!alive) break;
    if (r->kind == DamageKind::Character || r->kind == DamageKind::BodyPart)
      r->ApplyDamage(amount, direction, launchPosition, &gameObject(), fromPlayer, false);
    else
      r->ApplyDamage(amount);
    any = true;
  }
  // The target may have been destroyed by a receiver, so it must not be touched past this point
  // unless `alive` still holds.
  if (any || !alive) return any;
  if (auto* other = target.GetComponent<Damageable>()) {
    other->ApplyDamage(amount);
    return true;
  }
  if (!fromPlayer)
    if (auto* p = target.GetComponentInParent<PlayerController>()) {
      p->ApplyDamage(amount, launchPosition);
      return true;
    }
  return false;
}

void Projectile::Stick(const physics::ColliderHit& contact, const math::Vec3& direction) {
  stuck = true;
  returnAt_ = static_cast<float>(engine().time().time) + stuckLifetime;
  if (physics::Rigidbody* body = Body()) {
    body->SetVelocity(math::Vec3(0));
    body->SetAngularVelocity(math::Vec3(0));
    body->isKinematic = true;
  }
  // As triggers the colliders no longer block what touches them, and the rays of other
  // projectiles, which ignore triggers, pass through.
  SetOwnCollidersTrigger(true);
  // Pushes the tip in along the flight direction: depth 0.1 with a velocity factor of 0.5 ends
  // 0.05 beyond the contact point.
  transform().SetPosition(contact.point + direction * (stickDepth * velocityFactor));
  transform().SetRotation(math::LookRotation(direction));
  // Parented last, after the world position and rotation are set, so that it then moves along with
  // the object it hit.
  gameObject().SetParent(&contact.gameObject(), true);
}

void Projectile::Release() {
  gameObject().SetParent(nullptr, true);
  if (physics::Rigidbody* body = Body()) {
    body->isKinematic = false;
    body->WakeUp();
  }
  for (auto& own : ownColliders_)
    if (physics::Collider* c = own.Get()) c->isTrigger = false;
  // FixedTick returns early while this is set, so a dropped projectile deals no second hit.
  falling = true;
}

void Projectile::ReturnToPool() {
  // Stops Tick and FixedTick from acting on it again until the next activation runs Reset.
  armed_ = false;
  PooledSpawner::Release(gameObject());
}

}  // namespace fps
