/*
 * Keeps each component's body in the world in line with the scene by caching what the body was
 * last told and sending only the differences. Activating a collider creates or re-enables its
 * body, records it by slot and joins it to a Rigidbody, for which Rebuild picks the single
 * collider whose body may be simulated. A step sends scene changes in, then writes simulated poses
 * back and refreshes the same caches, so a result is not mistaken for a new scene change. Queries
 * run in the world and come back as colliders through the slot table.
 */
#include "platform/physics/PhysicsModule.h"

#include "platform/engine/Engine.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>

namespace physics {
namespace {

// Compares only the dimensions the kind uses, so a changed radius on a box does not cause a
// needless SetShape.
bool SameShape(const Shape& a, const Shape& b) {
  if (a.kind != b.kind) return false;
  switch (a.kind) {
    case ShapeKind::kBox:
      return a.halfExtents == b.halfExtents;
    case ShapeKind::kSphere:
      return a.radius == b.radius;
    case ShapeKind::kCapsule:
      return a.radius == b.radius && a.height == b.height;
  }
  return false;
}

// Searches the object itself first, then each parent, so the closest Rigidbody wins. `leaving` is
// passed over whatever its state, so a Rigidbody being deactivated cannot get its own colliders
// back.
Rigidbody* NearestRigidbody(engine::GameObject& from, const Rigidbody* leaving) {
  for (engine::GameObject* o = &from; o; o = o->parent())
    for (std::size_t i = 0; i < o->componentCount(); ++i)
      if (auto* rb = dynamic_cast<Rigidbody*>(o->component(i)))
        if (rb != leaving && rb->IsActiveAndEnabled()) return rb;
  return nullptr;
}

}  // namespace

// Compares local values link by link, which spares Sync the world matrix when nothing moved. Depth
// 0 means nothing usable is remembered and counts as changed.
bool Collider::Chain::Unchanged(const engine::Transform& t) const {
  if (depth == 0) return false;
  const engine::Transform* x = &t;
  for (int i = 0; i < depth; ++i, x = x->parent()) {
    // If the chain has become shorter, x is null here and differs from the stored link, so the
    // test ends before x is dereferenced.
    if (x != links[i] || x->localPosition != position[i] || x->localRotation != rotation[i] ||
        x->localScale != scale[i])
      return false;
  }
  // Links still left above the remembered ones mean the old root was given a parent, which moves
  // the object even though every stored link matches.
  return x == nullptr;
}

void Collider::Chain::Remember(const engine::Transform& t) {
  depth = 0;
  const engine::Transform* x = &t;
  int i = 0;
  for (; x && i < kMaxDepth; ++i, x = x->parent()) {
    links[i] = x;
    position[i] = x->localPosition;
    rotation[i] = x->localRotation;
    scale[i] = x->localScale;
  }
  // Reaching the root within kMaxDepth is what makes the record usable: object, parent and root
  // give depth 3. Otherwise depth stays 0 and each Sync computes the matrix.
  if (!x) depth = i;  // a deeper chain is never taken as unchanged
}

PhysicsModule::PhysicsModule(engine::Engine& engine) : engine_(engine) {
  events_.reserve(64);
  receivers_.reserve(16);
}

PhysicsModule::~PhysicsModule() = default;

// Removes in constant time by moving the last item into the gap, so list order is not kept. From
// A, B, C, D, removing B (index 1) leaves A, D, C with D's index now 1.
template <class T>
void PhysicsModule::RemoveAt(std::vector<T*>& list, T& item) {
  const int index = item.listIndex_;
  // An index of -1 means not listed, so removing twice, as Deactivate followed by Forget does, is
  // harmless.
  if (index < 0) return;
  T* last = list.back();
  list[static_cast<std::size_t>(index)] = last;
  last->listIndex_ = index;
  list.pop_back();
  // Must come after the index written to `last`: when the item is itself the last one, that write
  // would otherwise leave it marked as listed.
  item.listIndex_ = -1;
}

// ----- [SECTION] Component lifecycle ------------------------------------------------------------------

void PhysicsModule::Activate(Collider& c) {
  engine::Transform& t = c.transform();
  // Deactivate only disables the body, so a collider that is switched back on normally takes the
  // other branch and keeps its handle and slot.
  if (!world_.IsValid(c.body_)) {
    const bool character = c.IsCharacter();
    BodyDesc desc;
    desc.shape = c.LocalShape();
    desc.center = c.center;
    desc.position = t.position();
    // A character's body is always upright: its object's rotation is ignored here and in Sync.
    desc.rotation = character ? math::Identity() : t.rotation();
    desc.scale = t.lossyScale();
    desc.layer = c.gameObject().layer();
    desc.isTrigger = !character && c.isTrigger;
    // Static is only the starting motion; Attach below changes it through Rebuild if a Rigidbody
    // is found.
    desc.motion = character ? Motion::kKinematic : Motion::kStatic;
    c.body_ = world_.CreateBody(desc);
    // The caches start with exactly what the body was created with, so the next Sync finds nothing
    // to send.
    c.placed_ = t.LocalToWorldMatrix();
    c.chain_.Remember(t);
    c.lastPosition_ = desc.position;
    c.lastRotation_ = desc.rotation;
    c.lastScale_ = desc.scale;
    c.appliedShape_ = desc.shape;
    c.appliedCenter_ = desc.center;
    c.appliedTrigger_ = desc.isTrigger;
    c.appliedLayer_ = desc.layer;
    c.appliedMotion_ = desc.motion;
    // The table is indexed by slot, so it must reach that slot: slot 9 needs a size of 10. New
    // gaps are null, which ColliderOf reads as no collider.
    if (bySlot_.size() <= c.body_.slot) bySlot_.resize(c.body_.slot + 1, nullptr);
    bySlot_[c.body_.slot] = &c;
    IgnoreCharacterPairs(c);
  } else {
    // Placed where the object is now, before it takes part again (no motion from the old place).
    c.placed_ = math::Mat4(0.0f);
    // With depth 0 and a zero matrix, neither early exit on placement in Sync can apply, so scale
    // and pose are compared with the last ones sent.
    c.chain_.depth = 0;
    Sync(c, true);
    world_.SetEnabled(c.body_, true);
  }
  if (c.listIndex_ < 0) {
    c.listIndex_ = static_cast<int>(colliders_.size());
    colliders_.push_back(&c);
  }
  // Needs the body to exist already, since joining sets ignored pairs and motion on it.
  Attach(c, nullptr);
}

void PhysicsModule::Deactivate(Collider& c) {
  world_.SetEnabled(c.body_, false);
  RemoveAt(colliders_, c);
  if (c.attached_) Detach(c);
}

void PhysicsModule::Forget(Collider& c) {
  RemoveAt(colliders_, c);
  // Detach must run before the body is destroyed, because it still uses the handle to restore
  // collisions and motion.
  if (c.attached_) Detach(c);
  if (c.body_.slot < bySlot_.size() && bySlot_[c.body_.slot] == &c) bySlot_[c.body_.slot] = nullptr;
  world_.DestroyBody(c.body_);
  c.body_ = {};
}

void PhysicsModule::Activate(Rigidbody& rb) {
  if (rb.listIndex_ < 0) {
    rb.listIndex_ = static_cast<int>(rigidbodies_.size());
    rigidbodies_.push_back(&rb);
  }
  // Colliders already active below it now move with it (unless a nearer Rigidbody holds them).
  for (Collider* c : rb.gameObject().GetComponentsInChildren<Collider>())
    if (c->listIndex_ >= 0) Attach(*c, nullptr);
  // Attach rebuilds only when a collider joins. This call also covers a Rigidbody with none, whose
  // applied values still have to be recorded.
  Rebuild(rb);
}

void PhysicsModule::Deactivate(Rigidbody& rb) {
  RemoveAt(rigidbodies_, rb);
  std::vector<Collider*> attached;
  attached.swap(rb.colliders_);
  for (Collider* c : attached) {
    // Out of the list first, so that Attach finds the Rigidbody's list already empty.
    c->attached_ = nullptr;
    // Pairs are cleared before Attach, which may ignore them again. If A and B both move to an
    // outer Rigidbody, A joins first, then B clears A-B and its Attach ignores that pair once
    // more; in the opposite order the two would end up colliding.
    for (Collider* other : attached)
      if (other != c) world_.IgnoreCollision(c->body_, other->body_, false);
    Attach(*c, &rb);
    // With no other Rigidbody to join, Attach returns without touching the motion, so it is reset
    // here.
    if (!c->attached_) SetMotion(*c, Motion::kStatic);
  }
  rb.primary_ = nullptr;
}

void PhysicsModule::Attach(Collider& c, const Rigidbody* leaving) {
  // A character's body stays kinematic on its own and is moved by MoveCharacter, even under a
  // Rigidbody.
  if (c.IsCharacter()) return;
  Rigidbody* rb = NearestRigidbody(c.gameObject(), leaving);
  if (rb == c.attached_) return;
  if (c.attached_) Detach(c);
  if (!rb) return;
  // Colliders of one Rigidbody must not push each other apart, so the newcomer is paired with each
  // one already there.
  for (Collider* other : rb->colliders_)
    world_.IgnoreCollision(c.body_, other->body_);
  rb->colliders_.push_back(&c);
  c.attached_ = rb;
  // The newcomer may take over as primary, for example when it sits on the Rigidbody's own object.
  Rebuild(*rb);
}

// The caller must make sure the collider is attached, as the Rigidbody is used without a check.
void PhysicsModule::Detach(Collider& c) {
  Rigidbody* rb = c.attached_;
  c.attached_ = nullptr;
  // Erased before the loop and Rebuild, so the collider is neither paired with itself nor chosen
  // as primary again.
  std::erase(rb->colliders_, &c);
  for (Collider* other : rb->colliders_)
    world_.IgnoreCollision(c.body_, other->body_, false);
  SetMotion(c, Motion::kStatic);
  Rebuild(*rb);
}

// After creation, motion changes must go through here: Sync reads appliedMotion_ to choose between
// moving and teleporting a body.
void PhysicsModule::SetMotion(Collider& c, Motion motion) {
  if (c.appliedMotion_ == motion) return;
  world_.SetMotion(c.body_, motion);
  c.appliedMotion_ = motion;
}

void PhysicsModule::Rebuild(Rigidbody& rb) {
  Collider* primary = nullptr;
  for (Collider* c : rb.colliders_)
    if (&c->gameObject() == &rb.gameObject()) {
      primary = c;
      break;
    }
  // With no collider on the Rigidbody's own object, the one attached longest is used; erasing
  // keeps the list's order, so the choice is stable.
  if (!primary && !rb.colliders_.empty()) primary = rb.colliders_.front();
  rb.primary_ = primary;
  rb.appliedKinematic_ = rb.isKinematic;
  rb.appliedMass_ = rb.mass;
  rb.appliedUseGravity_ = rb.useGravity;
  rb.appliedDrag_ = rb.drag;
  rb.appliedAngularDrag_ = rb.angularDrag;
  rb.appliedMaxAngularVelocity_ = rb.maxAngularVelocity;
  // The applied values above are recorded even without a body. The first collider to attach brings
  // another Rebuild, which sends them all.
  if (!primary) return;
  const BodyId id = primary->body_;
  world_.SetMass(id, rb.mass);
  world_.SetUseGravity(id, rb.useGravity);
  world_.SetDrag(id, rb.drag);
  world_.SetAngularDrag(id, rb.angularDrag);
  world_.SetMaxAngularVelocity(id, rb.maxAngularVelocity);
  // At most one body per Rigidbody is simulated, and the rest follow it as kinematic ones. Three
  // colliders give one dynamic and two kinematic bodies, or three kinematic ones if isKinematic is
  // set.
  for (Collider* c : rb.colliders_)
    SetMotion(*c, c == primary && !rb.isKinematic ? Motion::kDynamic : Motion::kKinematic);
}

void PhysicsModule::IgnoreCharacterPairs(Collider& c) {
  // Bodies can be created in either order, so the pair is set by whichever comes second: a
  // character looks down its hierarchy, any other collider looks up. Partners without a body yet
  // are skipped and make the pair themselves later.
  if (c.IsCharacter()) {
    for (Collider* other : c.gameObject().GetComponentsInChildren<Collider>(true))
      if (other != &c && world_.IsValid(other->body_)) world_.IgnoreCollision(c.body_, other->body_);
    return;
  }
  for (engine::GameObject* o = &c.gameObject(); o; o = o->parent())
    for (CharacterController* cc : o->GetComponents<CharacterController>())
      if (world_.IsValid(cc->body_)) world_.IgnoreCollision(c.body_, cc->body_);
}

// ----- [SECTION] Sync -----------------------------------------------------------------------------------

void PhysicsModule::Sync(Collider& c, bool teleport) {
  if (!world_.IsValid(c.body_)) return;
  const bool character = c.IsCharacter();
  engine::GameObject& o = c.gameObject();
  // Layer, trigger and shape are checked before the placement, whose early returns would otherwise
  // skip them.
  if (o.layer() != c.appliedLayer_) {
    world_.SetLayer(c.body_, o.layer());
    c.appliedLayer_ = o.layer();
  }
  const bool trigger = !character && c.isTrigger;
  if (trigger != c.appliedTrigger_) {
    world_.SetTrigger(c.body_, trigger);
    c.appliedTrigger_ = trigger;
  }
  const Shape shape = c.LocalShape();
  if (!SameShape(shape, c.appliedShape_) || c.center != c.appliedCenter_) {
    world_.SetShape(c.body_, shape, c.center);
    c.appliedShape_ = shape;
    c.appliedCenter_ = c.center;
  }
  engine::Transform& t = o.transform();
  if (c.chain_.Unchanged(t)) return;
  const math::Mat4 m = t.LocalToWorldMatrix();
  // Remembered even if the matrix turns out equal, so the next Sync can stop at the cheaper chain
  // test.
  c.chain_.Remember(t);
  if (m == c.placed_) return;
  c.placed_ = m;
  const math::Vec3 scale = t.lossyScale();
  if (scale != c.lastScale_) {
    world_.SetScale(c.body_, scale);
    c.lastScale_ = scale;
  }
  // The matrix's fourth column holds the world translation.
  const math::Vec3 position(m[3]);
  const math::Quat rotation = character ? math::Identity() : t.rotation();
  // Reached with nothing to send when only the scale changed, or when a character's object merely
  // turned, since its body's rotation stays identity.
  if (position == c.lastPosition_ && rotation == c.lastRotation_) return;
  c.lastPosition_ = position;
  c.lastRotation_ = rotation;
  if (!teleport && !character && c.appliedMotion_ == Motion::kKinematic) {
    world_.MoveKinematic(c.body_, position, rotation);
  } else {
    world_.SetPose(c.body_, position, rotation);
  }
}

void PhysicsModule::Sync(Rigidbody& rb) {
  // A kinematic switch changes the motion of the attached colliders too; Rebuild handles that and
  // sends every field, so nothing is left to compare.
  if (rb.isKinematic != rb.appliedKinematic_) {
    Rebuild(rb);
    return;
  }
  // The applied values stay as they are without a primary; the Rebuild run when a collider
  // attaches sends the current fields.
  if (!rb.primary_) return;
  const BodyId id = rb.primary_->body_;
  if (rb.mass != rb.appliedMass_) world_.SetMass(id, rb.mass);
  if (rb.useGravity != rb.appliedUseGravity_) world_.SetUseGravity(id, rb.useGravity);
  if (rb.drag != rb.appliedDrag_) world_.SetDrag(id, rb.drag);
  if (rb.angularDrag != rb.appliedAngularDrag_) world_.SetAngularDrag(id, rb.angularDrag);
  if (rb.maxAngularVelocity != rb.appliedMaxAngularVelocity_)
    world_.SetMaxAngularVelocity(id, rb.maxAngularVelocity);
  // Kept even when the world refused a value (it logged why), so a bad value is reported once.
  rb.appliedMass_ = rb.mass;
  rb.appliedUseGravity_ = rb.useGravity;
  rb.appliedDrag_ = rb.drag;
  rb.appliedAngularDrag_ = rb.angularDrag;
  rb.appliedMaxAngularVelocity_ = rb.maxAngularVelocity;
}

void PhysicsModule::SyncTransforms() {
  // Rigidbodies go first so that a new isKinematic has already set the bodies' motion when the
  // colliders choose how to move. One made kinematic and moved in the same frame is thus carried
  // as motion.
  for (std::size_t i = 0; i < rigidbodies_.size(); ++i)
    Sync(*rigidbodies_[i]);
  for (std::size_t i = 0; i < colliders_.size(); ++i)
    Sync(*colliders_[i]);
}

std::optional<MoveResult> PhysicsModule::MoveCharacter(CharacterController& cc,
                                                       const math::Vec3& displacement) {
  // The capsule must start from the object's current place, shape and layer, which game code may
  // have changed since the last sync.
  Sync(cc);
  std::optional<MoveResult> result = world_.MoveCharacter(cc.body_, displacement,
                                                          MoveParams{.stepOffset = cc.stepOffset,
                                                                     .slopeLimitDeg = cc.slopeLimit,
                                                                     .skinWidth = cc.skinWidth,
                                                                     .layerMask = cc.collisionMask});
  // On failure the object's transform and the caches are left untouched.
  if (!result) return result;
  engine::Transform& t = cc.transform();
  t.SetPosition(result->position);
  cc.placed_ = t.LocalToWorldMatrix();
  cc.chain_.Remember(t);
  // Takes the transform's own value, not the result's, because Sync compares against the
  // transform. Otherwise merely turning the object could teleport the capsule by the rounding
  // difference.
  cc.lastPosition_ = math::Vec3(cc.placed_[3]);
  // The body stays exactly where the mover put it; the transform may differ by rounding only.
  return result;
}

// ----- [SECTION] Step -----------------------------------------------------------------------------------

void PhysicsModule::OnFixedStep(float dt) {
  SyncTransforms();
  world_.Step(dt);
  // Poses are written back before triggers are delivered, so handlers read transforms that match
  // this step.
  PullPoses();
  DeliverTriggers();
}

void PhysicsModule::PullPoses() {
  for (std::size_t i = 0; i < rigidbodies_.size(); ++i) {
    Rigidbody& rb = *rigidbodies_[i];
    Collider* primary = rb.primary_;
    // A kinematic Rigidbody follows its transform, so there is no simulated pose to write back.
    if (!primary || rb.appliedKinematic_) continue;
    const BodyId id = primary->body_;
    if (!world_.IsEnabled(id) || world_.IsSleeping(id)) continue;
    const std::optional<math::Vec3> position = world_.GetPosition(id);
    const std::optional<math::Quat> rotation = world_.GetRotation(id);
    if (!position || !rotation) continue;
    engine::Transform& rbt = rb.transform();
    if (&primary->gameObject() == &rb.gameObject()) {
      rbt.SetPosition(*position);
      rbt.SetRotation(*rotation);
    } else {
      // The primary sits below the Rigidbody's object: keep their relative placement.
      engine::Transform& pt = primary->transform();
      const math::Quat rbRotation = rbt.rotation();
      const math::Quat relRotation = glm::inverse(rbRotation) * pt.rotation();
      // The relative placement must be read before the Rigidbody's transform is written, since
      // that also moves the primary below it.
      const math::Vec3 relPosition = glm::inverse(rbRotation) * (pt.position() - rbt.position());
      // The primary's rotation is the Rigidbody's times the relative one, so the inverse undoes
      // it. Normalizing stops rounding from building up, as each step starts from the last result.
      const math::Quat newRotation = glm::normalize(*rotation * glm::inverse(relRotation));
      rbt.SetRotation(newRotation);
      // With the primary 2 m along the Rigidbody's x axis and its body now unrotated at (5, 0, 0),
      // the Rigidbody goes to (3, 0, 0).
      rbt.SetPosition(*position - newRotation * relPosition);
    }
    // What the body now says is where the object is: the next sync must not push it back.
    primary->placed_ = primary->transform().LocalToWorldMatrix();
    // Refreshed after the Rigidbody's transform was written, because the chain includes it when
    // the primary sits below.
    primary->chain_.Remember(primary->transform());
    primary->lastPosition_ = *position;
    primary->lastRotation_ = *rotation;
    // The other attached colliders follow now, so that casts between steps see the whole body in one
    // place (as motion: the next step gives them this step's velocity).
    for (Collider* c : rb.colliders_)
      if (c != primary) Sync(*c);
  }
}

bool PhysicsModule::Live(const Collider& c) const {
  return c.IsActiveAndEnabled() && world_.IsEnabled(c.body_);
}

void PhysicsModule::DeliverTriggers() {
  const std::vector<TriggerEvent>& enters = world_.TriggerEnters();
  if (enters.empty()) return;
  events_.assign(enters.begin(), enters.end());
  for (const TriggerEvent& e : events_) {
    Collider* trigger = ColliderOf(e.trigger);
    Collider* other = ColliderOf(e.other);
    // Tested anew for each event, since handlers of an earlier one may have disabled or destroyed
    // either collider.
    if (!trigger || !other || !Live(*trigger) || !Live(*other)) continue;
    const engine::Ref<Collider> triggerRef(trigger);
    const engine::Ref<Collider> otherRef(other);
    // Each side: the collider's object, then its Rigidbody's object when that is another one. The
    // Rigidbody is read before the handlers run, which may detach it.
    Rigidbody* triggerBody = trigger->attachedRigidbody();
    // Left null when the Rigidbody shares the collider's object, so that object's components are
    // not called twice.
    engine::Ref<engine::GameObject> triggerRbObject(
        triggerBody && &triggerBody->gameObject() != &trigger->gameObject() ? &triggerBody->gameObject()
                                                                            : nullptr);
    Rigidbody* otherBody = other->attachedRigidbody();
    engine::Ref<engine::GameObject> otherRbObject(
        otherBody && &otherBody->gameObject() != &other->gameObject() ? &otherBody->gameObject() : nullptr);

    // Checked between deliveries because any handler may destroy either collider, and the next
    // call dereferences both sides.
    auto bothAlive = [&] { return triggerRef && otherRef; };
    Deliver(trigger->gameObject(), *other);
    if (bothAlive() && triggerRbObject) Deliver(*triggerRbObject, *other);
    if (bothAlive()) Deliver(other->gameObject(), *trigger);
    if (bothAlive() && otherRbObject) Deliver(*otherRbObject, *trigger);
  }
}

void PhysicsModule::Deliver(engine::GameObject& receiver, Collider& argument) {
  if (!receiver.Alive() || !receiver.activeInHierarchy()) return;
  // A snapshot of the receivers: handlers may add, remove or destroy components as they run.
  const std::size_t first = receivers_.size();
  for (std::size_t i = 0; i < receiver.componentCount(); ++i)
    receivers_.emplace_back(receiver.component(i));
  const engine::Ref<Collider> argumentRef(&argument);
  // Goes by index because the vector may reallocate while a handler runs, and stops as soon as the
  // argument is destroyed.
  for (std::size_t i = first; i < receivers_.size() && argumentRef; ++i) {
    engine::Component* c = receivers_[i].Get();
    if (c && c->IsActiveAndEnabled()) c->OnTriggerEnter(argument);
  }
  receivers_.resize(first);
}

// ----- [SECTION] Queries --------------------------------------------------------------------------------

Collider* PhysicsModule::ColliderOf(BodyId body) const {
  if (body.IsNull() || body.slot >= bySlot_.size()) return nullptr;
  Collider* c = bySlot_[body.slot];
  // A slot can pass to another body, so the whole handle is compared; an old handle to a reused
  // slot gives nullptr.
  return c && c->body_ == body ? c : nullptr;
}

template <class Query>
Query PhysicsModule::Resolved(Query query) const {
  // Works on a copy, so a query the caller keeps still says kUseGlobal and follows later changes
  // of the flag.
  if (query.triggers == QueryTriggerInteraction::kUseGlobal)
    query.triggers =
        queriesHitTriggers ? QueryTriggerInteraction::kCollide : QueryTriggerInteraction::kIgnore;
  return query;
}

std::optional<ColliderHit> PhysicsModule::ToHit(const std::optional<RaycastHit>& hit) const {
  if (!hit) return std::nullopt;
  Collider* c = ColliderOf(hit->body);
  if (!c) return std::nullopt;
  return ColliderHit{.point = hit->point, .normal = hit->normal, .distance = hit->distance, .collider = c};
}

std::optional<ColliderHit> PhysicsModule::Raycast(const RayQuery& query) {
  return ToHit(world_.Raycast(Resolved(query)));
}

std::vector<ColliderHit> PhysicsModule::RaycastAll(const RayQuery& query) {
  std::vector<ColliderHit> out;
  RaycastAll(query, out);
  return out;
}

std::size_t PhysicsModule::RaycastAll(const RayQuery& query, std::vector<ColliderHit>& out) {
  out.clear();
  // Results go through a member buffer that keeps its capacity between calls. Dropping bodies
  // without a collider keeps the world's order but can make the returned count smaller than the
  // world's.
  world_.RaycastAll(Resolved(query), hitScratch_);
  for (const RaycastHit& h : hitScratch_)
    if (std::optional<ColliderHit> hit = ToHit(h)) out.push_back(*hit);
  return out.size();
}

std::optional<ColliderHit> PhysicsModule::SphereCast(const SphereCastQuery& query) {
  return ToHit(world_.SphereCast(Resolved(query)));
}

std::optional<ColliderHit> PhysicsModule::Linecast(const LineQuery& query) {
  return ToHit(world_.Linecast(Resolved(query)));
}

std::optional<ColliderHit> PhysicsModule::Linecast(const LineQuery& query, LineMemo& memo) {
  // The memo holds a body hit, not a collider, so the collider is looked up afresh even when the
  // answer is a remembered one.
  return ToHit(world_.Linecast(Resolved(query), memo));
}

std::optional<ColliderHit> PhysicsModule::Linecast(const math::Vec3& from, const math::Vec3& to,
                                                   LayerMask layerMask) {
  // The fields not named keep their defaults: triggers follow queriesHitTriggers and no body is
  // ignored.
  return Linecast(LineQuery{.from = from, .to = to, .layerMask = layerMask});
}

std::vector<Collider*> PhysicsModule::OverlapSphere(const OverlapQuery& query) {
  std::vector<Collider*> out;
  OverlapSphere(query, out);
  return out;
}

std::size_t PhysicsModule::OverlapSphere(const OverlapQuery& query, std::vector<Collider*>& out) {
  out.clear();
  world_.OverlapSphere(Resolved(query), overlapScratch_);
  for (BodyId id : overlapScratch_)
    if (Collider* c = ColliderOf(id)) out.push_back(c);
  return out.size();
}

}  // namespace physics
