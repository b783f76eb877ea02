/*
 * Turns damage calls into lost hit points and, at zero, into the end that fits the receiver's
 * kind. The ApplyDamage overloads and Kill all lead to Take, which passes a zone's damage on to
 * its owner and otherwise records the hit and calls Die. Die marks the receiver dead, runs the
 * kind's end and then tells the listeners. A blast damages other receivers from inside its own
 * loop, so these calls can nest; the `dead` and `exploded` flags and the Ref checks keep that
 * nesting finite and stop work on an object that is gone.
 */
#include "platform/fps/DamageReceiver.h"

#include <algorithm>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/fps/ImpactEffects.h"
#include "platform/fps/PlayerController.h"
#include "platform/physics/Physics.h"
#include "platform/render/Renderer.h"

namespace fps {

// The variable exists for its initializer, which registers the names content uses for `kind`; a
// new DamageKind needs an entry here too.
[[maybe_unused]] static const bool kDamageKindNames =
    engine::RegisterEnum<DamageKind>({{"Character", DamageKind::Character},
                                      {"BodyPart", DamageKind::BodyPart},
                                      {"Breakable", DamageKind::Breakable},
                                      {"Explosive", DamageKind::Explosive},
                                      {"FallingFruit", DamageKind::FallingFruit}});

LONGSHOT_REGISTER(DamageReceiver);

void DamageReceiver::Describe(engine::TypeBuilder<DamageReceiver>& b) {
  b.Field("kind", &DamageReceiver::kind)
      .Field("hitPoints", &DamageReceiver::hitPoints)
      .Field("onDeath", &DamageReceiver::onDeath)
      .Field("dead", &DamageReceiver::dead)
      .Field("lastDamage", &DamageReceiver::lastDamage)
      .Field("headshot", &DamageReceiver::headshot)
      .Field("lastFromPlayer", &DamageReceiver::lastFromPlayer)
      .Field("lastExplosion", &DamageReceiver::lastExplosion)
      .Field("lastDirection", &DamageReceiver::lastDirection)
      .Field("lastAttackerPosition", &DamageReceiver::lastAttackerPosition)
      .Field("owner", &DamageReceiver::owner)
      .Field("damageMultiplier", &DamageReceiver::damageMultiplier)
      .Field("isHead", &DamageReceiver::isHead)
      .Field("brokenObject", &DamageReceiver::brokenObject)
      .Field("brokenTemplate", &DamageReceiver::brokenTemplate)
      .Field("breakForce", &DamageReceiver::breakForce)
      .Field("breakRadius", &DamageReceiver::breakRadius)
      .Field("explosionDamage", &DamageReceiver::explosionDamage)
      .Field("explosionRadius", &DamageReceiver::explosionRadius)
      .Field("explosionForce", &DamageReceiver::explosionForce)
      .Field("explosionUpwardsModifier", &DamageReceiver::explosionUpwardsModifier)
      .Field("explosionDelay", &DamageReceiver::explosionDelay)
      .Field("explosionMask", &DamageReceiver::explosionMask)
      .Field("requireLineOfSight", &DamageReceiver::requireLineOfSight)
      .Field("exploded", &DamageReceiver::exploded);
  b.Op("TakeDamage", &DamageReceiver::TakeDamage).Op("Kill", &DamageReceiver::Kill);
}

void DamageReceiver::OnCreate() {
  // An owner set in content wins over the search.
  if (kind != DamageKind::BodyPart || owner) return;
  // The nearest Character receiver above the zone (the zone's own object first, for a zone authored on
  // the character itself).
  for (engine::GameObject* o = &gameObject(); o; o = o->parent())
    if (DamageReceiver* found = Find(*o, DamageKind::Character)) {
      owner.Reset(found);
      return;
    }
}

// The kind is tested inside the search because one object may carry several receivers, for example
// a Character and a BodyPart.
DamageReceiver* DamageReceiver::Find(const engine::GameObject& object, DamageKind wanted) {
  return object.FindComponent<DamageReceiver>([wanted](const DamageReceiver& r) { return r.kind == wanted; });
}

DamageReceiver* DamageReceiver::HealthOwner() {
  return kind == DamageKind::BodyPart ? owner.Get() : this;
}

void DamageReceiver::ApplyDamage(float damage) {
  ApplyDamage(DamageInfo{.amount = damage});
}

void DamageReceiver::ApplyDamage(float amount, math::Vec3 direction, math::Vec3 attackerPosition,
                                 engine::GameObject* attacker, bool fromPlayer, bool explosion,
                                 physics::Rigidbody* body, float bodyForce) {
  ApplyDamage(DamageInfo{.amount = amount,
                         .direction = direction,
                         .attackerPosition = attackerPosition,
                         .attacker = attacker,
                         .fromPlayer = fromPlayer,
                         .explosion = explosion,
                         .body = body,
                         .bodyForce = bodyForce});
}

// Goes through the normal damage path, so a receiver that is disabled or already dead ignores it.
// With 30 hit points left on the owner and a zone multiplier of 2, needed is 31, halved to 15.5;
// Take doubles it back to 31 and the owner ends at -1.
void DamageReceiver::Kill() {
  DamageReceiver* keeper = HealthOwner();
  if (!keeper) return;
  // What is left, before a zone's multiplier, so that the owner reaches exactly below zero.
  float needed = std::max(keeper->hitPoints, 0.0f) + 1;
  if (kind == DamageKind::BodyPart && damageMultiplier > 0) needed /= damageMultiplier;
  ApplyDamage(needed);
}

void DamageReceiver::ApplyDamage(const DamageInfo& info) {
  Take(info, false);
}

bool DamageReceiver::Take(const DamageInfo& info, bool throughHead) {
  // Written as !(amount > 0) so that NaN is refused along with zero and negative amounts.
  if (!IsActiveAndEnabled() || dead || !(info.amount > 0)) return false;

  if (kind == DamageKind::BodyPart) {
    DamageReceiver* keeper = owner.Get();
    // Zones may not forward to zones: a ring of owners would otherwise recurse without end.
    if (!keeper || keeper == this || keeper->kind == DamageKind::BodyPart) {
      if (!warnedNoOwner_)
        engine::Log::Warning("DamageReceiver " + gameObject().Path() +
                             ": a BodyPart zone without a Character owner takes no damage (set `owner`, or "
                             "put the zone below an object with a Character receiver)");
      warnedNoOwner_ = true;
      return false;
    }
    // The copy keeps the direction, attacker and body, so the owner can push the limb that was
    // hit. An amount of 40 through a multiplier of 2 reaches the owner as 80, and the zone notes
    // 80 as its own lastDamage only if the owner accepted it.
    DamageInfo forwarded = info;
    forwarded.amount = info.amount * damageMultiplier;
    const bool taken = keeper->Take(forwarded, isHead);
    if (taken) lastDamage = forwarded.amount;
    return taken;
  }

  // The reports are written before Die runs, so death listeners read the details of the fatal hit.
  lastDamage = info.amount;
  headshot = throughHead;
  lastFromPlayer = info.fromPlayer;
  lastExplosion = info.explosion;
  lastDirection = info.direction;
  lastAttackerPosition = info.attackerPosition;
  lastAttacker.Reset(info.attacker);
  hitPoints -= info.amount;
  if (hitPoints <= 0) Die(info);
  return true;
}

void DamageReceiver::Die(const DamageInfo& info) {
  // Set before any reaction runs: damage that comes back to this receiver during its own end is
  // then refused in Take, and Die cannot run twice.
  dead = true;
  switch (kind) {
    case DamageKind::Character:
      // The length test matters because normalizing a zero vector gives NaN, which would reach the
      // physics body.
      if (info.body && info.bodyForce != 0 && glm::length(info.direction) > 0)
        info.body->AddForce(glm::normalize(info.direction) * info.bodyForce, physics::ForceMode::kImpulse);
      break;
    case DamageKind::Breakable:
      Break();
      break;
    case DamageKind::Explosive:
      // Kept in a member because a delayed blast runs after `info` is gone. With a delay the death
      // event comes before the blast; without one the blast is finished first.
      explodeFromPlayer_ = info.fromPlayer;
      if (explosionDelay > 0)
        Schedule("Explode", explosionDelay, [this] { Explode(); });
      else
        Explode();
      break;
    case DamageKind::FallingFruit:
      Drop();
      break;
    case DamageKind::BodyPart:
      break;
  }
  // A listener may add or remove listeners or destroy the object: index the list afresh each time and
  // stop once the receiver is gone.
  const engine::Ref<DamageReceiver> self(this);
  for (std::size_t i = 0; i < listeners_.size() && self; ++i) {
    auto call = listeners_[i].call;  // a copy: the listener may remove itself
    if (call) call(*this);
  }
  if (self) onDeath.Invoke();
}

int DamageReceiver::AddDeathListener(std::function<void(DamageReceiver&)> listener) {
  const int id = nextListenerId_++;
  // Ids count up and are not reused, so an old id cannot remove a newer listener. Adding from
  // inside a listener may reallocate the list, which is why Die calls a copy.
  listeners_.push_back({id, std::move(listener)});
  return id;
}

void DamageReceiver::RemoveDeathListener(int id) {
  std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

void DamageReceiver::Break() {
  engine::GameObject& self = gameObject();
  for (auto* r : self.GetComponents<render::Renderer>())
    r->SetEnabled(false);
  for (auto* c : self.GetComponents<physics::Collider>())
    c->SetEnabled(false);

  const math::Vec3 centre = transform().position();
  std::vector<engine::GameObject*> pieces;
  if (engine::GameObject* broken = brokenObject.Get()) {
    broken->SetActive(true);
    pieces.push_back(broken);
  }
  if (brokenTemplate)
    if (engine::GameObject* made =
            engine().Instantiate(brokenTemplate, self.parent(), centre, transform().rotation()))
      pieces.push_back(made);
  for (engine::GameObject* piece : pieces)
    for (auto* body : piece->GetComponentsInChildren<physics::Rigidbody>()) {
      // A kinematic body ignores forces, so this has to come before the push. Scaling by mass
      // gives light and heavy pieces the same change of speed at the same distance: breakForce 4
      // on a 10 kg piece passes 40, and 40 / 10 is 4 again.
      body->isKinematic = false;
      body->AddExplosionForce(breakForce * body->mass, centre, breakRadius, 1, physics::ForceMode::kImpulse);
    }
}

void DamageReceiver::Drop() {
  physics::Rigidbody* body = gameObject().GetComponentInParent<physics::Rigidbody>();
  if (!body) {
    engine::Log::Warning(
        "DamageReceiver " + gameObject().Path() +
        ": a FallingFruit without a Rigidbody cannot fall (add one, kinematic, to the fruit)");
    return;
  }
  // Made dynamic before the wake-up, since a kinematic body does not fall; a body left asleep
  // would hang in place until something touched it.
  body->isKinematic = false;
  body->useGravity = true;
  body->WakeUp();
}

void DamageReceiver::Explode() {
  if (exploded) return;
  // Set before any damage goes out, so barrels in reach of each other cannot set one another off
  // again.
  exploded = true;
  engine::Engine& eng = engine();
  const math::Vec3 centre = transform().position();
  if (ImpactEffects* effects = ImpactEffects::Find(eng)) effects->ExplosionEffect(centre);

  engine::GameObject& self = gameObject();
  // Own colliders neither take the blast nor block its line of sight.
  std::vector<physics::Collider*> own = self.GetComponentsInChildren<physics::Collider>(true);
  for (auto* c : own)
    c->SetEnabled(false);

  physics::PhysicsModule& phys = physics::Physics(eng);
  // Brings the physics world up to date with objects moved this frame, so the queries below see
  // their current places.
  phys.SyncTransforms();
  const auto mask = static_cast<physics::LayerMask>(explosionMask);
  // A local list: damage below may set off other explosives, which query again.
  std::vector<physics::Collider*> found =
      phys.OverlapSphere({.center = centre, .radius = explosionRadius, .layerMask = mask});

  // Damage and push are tracked apart: several zones of one character share one owner, and several
  // colliders may share one body.
  std::vector<engine::Ref<engine::Component>> reached;  // each taker once
  std::vector<engine::Ref<physics::Rigidbody>> pushed;
  // Returns true only the first time an item is seen, and records it then.
  auto once = [](auto& list, auto* item) {
    for (auto& r : list)
      if (r.Get() == item) return false;
    list.emplace_back(item);
    return true;
  };
  const engine::Ref<engine::GameObject> alive(&self);
  for (physics::Collider* collider : found) {
    if (!alive) break;
    engine::GameObject& obj = collider->gameObject();
    if (!obj.Alive() || !collider->IsActiveAndEnabled()) continue;  // gone in an earlier taker's reaction
    if (requireLineOfSight) {
      // Aims at the collider's nearest point rather than its object's origin, so a large target
      // counts by the part closest to the blast. An obstacle shelters it only when struck more
      // than 0.05 short of that point.
      const math::Vec3 to = collider->ClosestPoint(centre).value_or(obj.transform().position());
      auto hit = phys.Linecast({.from = centre,
                                .to = to,
                                .layerMask = mask,
                                .triggers = physics::QueryTriggerInteraction::kIgnore});
      // The taker's own collider, or nothing before the point (the line ends on its surface), is clear.
      if (hit && hit->collider != collider && !hit->gameObject().IsChildOf(obj) &&
          glm::length(hit->point - to) > 0.05f)
        continue;
    }
    // Left at full length, so it also carries the distance from the centre.
    const math::Vec3 direction = obj.transform().position() - centre;
    // Tested before the general Damageable branch, which would match a DamageReceiver as well.
    // Characters and zones are damaged through the owner, so a zone's multiplier does not apply: a
    // head and two limbs in reach cost the owner explosionDamage once. An undelayed barrel hit
    // here runs its whole blast before this loop goes on.
    if (DamageReceiver* receiver = obj.GetComponent<DamageReceiver>()) {
      DamageReceiver* taker = receiver->HealthOwner();
      if (taker && once(reached, taker)) {
        if (receiver->kind == DamageKind::Character || receiver->kind == DamageKind::BodyPart)
          taker->ApplyDamage(DamageInfo{.amount = explosionDamage,
                                        .direction = direction,
                                        .attackerPosition = centre,
                                        .attacker = &self,
                                        .fromPlayer = explodeFromPlayer_,
                                        .explosion = true});
        else
          receiver->ApplyDamage(explosionDamage);
      }
    } else if (PlayerController* player = obj.GetComponentInParent<PlayerController>()) {
      if (once(reached, player)) player->ApplyDamage(explosionDamage, centre, DamageCause::Blast);
    } else if (Damageable* other = obj.GetComponent<Damageable>()) {
      // Damageable is not a Component, so the cast across to the component side is needed to
      // record it in `reached`.
      if (auto* asComponent = dynamic_cast<engine::Component*>(other);
          asComponent && once(reached, asComponent))
        other->ApplyDamage(explosionDamage);
    }
    if (physics::Rigidbody* body = collider->attachedRigidbody(); body && once(pushed, body))
      body->AddExplosionForce(explosionForce * body->mass, centre, explosionRadius, explosionUpwardsModifier,
                              physics::ForceMode::kImpulse);
  }
  // The object is hidden, not destroyed, and its colliders stay off. The check is needed because a
  // reaction above may have destroyed it, and `self` would then refer to nothing.
  if (alive)
    for (auto* r : self.GetComponentsInChildren<render::Renderer>(true))
      r->SetEnabled(false);
}

}  // namespace fps
