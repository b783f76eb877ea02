/*
 * Runs a Bullet dynamics world behind body ids that carry a generation. A body's record holds its
 * description (desc), its Bullet shape and its rigid body; setters check their input, edit desc
 * and pass the change on to Bullet, taking the body out of the world and back in where its pairs
 * must be found again. Creation and reshaping share one order: build the shape, apply the motion,
 * place, link. Step advances Bullet once, then tests the trigger bodies separately, because the
 * pair filter keeps them out of Bullet's contacts.
 */
#include "platform/physics/World.h"

#include "platform/engine/Log.h"
#include "platform/physics/WorldImpl.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>

namespace physics {
namespace {

using math::Vec3;

constexpr float kMinSize = 0.001f;     // smallest box half extent or radius (m)
constexpr float kBoxMargin = 0.04f;    // Bullet's margin, kept inside the box's faces
constexpr float kSleepLinear = 0.2f;   // m/s below which a body may fall asleep
constexpr float kSleepAngular = 0.2f;  // rad/s

bool Finite(const Vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool Finite(const math::Quat& q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

void Warn(const std::string& text) {
  engine::Log::Warning("physics: " + text);
}

// %g keeps warnings short: 0.5 prints as "0.5", where std::to_string would give "0.500000".
std::string Num(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
  return text;
}

// Infinity and NaN fail here as well as zero and negative sizes, and all of them become kMinSize.
float SafeSize(float v, const char* what) {
  if (std::isfinite(v) && v > 0) return v;
  Warn(std::string("shape ") + what + " " + Num(v) + " must be a positive number of metres; using " +
       Num(kMinSize));
  return kMinSize;
}

// Only the fields that the shape's kind uses are checked; the others keep whatever the caller
// gave. A capsule of radius 0.5 and height 0.6 leaves here with height 1, the smallest that holds
// both caps.
Shape SanitizeShape(const Shape& in) {
  Shape s = in;
  switch (s.kind) {
    case ShapeKind::kBox:
      s.halfExtents = {SafeSize(s.halfExtents.x, "half extent x"), SafeSize(s.halfExtents.y, "half extent y"),
                       SafeSize(s.halfExtents.z, "half extent z")};
      break;
    case ShapeKind::kSphere:
      s.radius = SafeSize(s.radius, "radius");
      break;
    case ShapeKind::kCapsule:
      s.radius = SafeSize(s.radius, "radius");
      s.height = std::isfinite(s.height) ? std::max(s.height, 2 * s.radius) : 2 * s.radius;
      break;
  }
  return s;
}

// Zero and negative scales pass: BuildShape takes absolute values and applies a minimum size.
Vec3 SanitizeScale(const Vec3& scale) {
  if (Finite(scale)) return scale;
  Warn("body scale is not finite; using (1, 1, 1)");
  return {1, 1, 1};
}

// Returns a unit quaternion, so callers need not normalise theirs: one of length 2 is halved. The
// length test avoids dividing by nearly zero.
math::Quat SanitizeRotation(const math::Quat& q) {
  float len = glm::length(q);
  if (Finite(q) && len > 1e-6f) return q / len;
  Warn("body rotation is not a finite non-zero quaternion; using the identity");
  return math::Identity();
}

Vec3 SanitizePosition(const Vec3& p) {
  if (Finite(p)) return p;
  Warn("body position is not finite; using the origin");
  return {0, 0, 0};
}

// Infinity is refused too, so an infinite maximum angular velocity becomes 0, which stops all
// turning, and does not mean "no limit".
float NonNegative(float v, const char* what) {
  if (std::isfinite(v) && v >= 0) return v;
  Warn(std::string(what) + " " + Num(v) + " must be zero or more; using 0");
  return 0;
}

bool Dynamic(const BodyRecord& r) {
  return r.desc.motion == Motion::kDynamic;
}

// The world inertia tensor, for torques given as accelerations or velocity changes. Axes that do not
// turn (zero inverse inertia) get zero.
btMatrix3x3 WorldInertia(const btRigidBody& b) {
  btVector3 inv = b.getInvInertiaDiagLocal();
  // Bullet stores the inverse, so an entry of 0.5 gives an inertia of 2.
  btVector3 diag(inv.x() > 0 ? 1 / inv.x() : 0, inv.y() > 0 ? 1 / inv.y() : 0, inv.z() > 0 ? 1 / inv.z() : 0);
  const btMatrix3x3& rot = b.getWorldTransform().getBasis();
  // Turns the local diagonal into world axes as R × D × Rᵀ; scaled() multiplies the columns of R
  // by the diagonal.
  return rot.scaled(diag) * rot.transpose();
}

}  // namespace

// ----- Bullet hooks ----------------------------------------------------------------------------------

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
  // The user index of each rigid body is its slot in bodies, which CreateBody sets before it links
  // the body.
  auto* a = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
  auto* b = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
  const BodyRecord& ra = impl->bodies[static_cast<std::uint32_t>(a->getUserIndex())];
  const BodyRecord& rb = impl->bodies[static_cast<std::uint32_t>(b->getUserIndex())];
  // Triggers get no Bullet pairs at all, hence no contact response; FindTriggerOverlaps looks for
  // their overlaps after the step.
  if (ra.desc.isTrigger || rb.desc.isTrigger) return false;
  if (!Dynamic(ra) && !Dynamic(rb)) return false;
  return !impl->Ignoring(static_cast<std::uint32_t>(a->getUserIndex()),
                         static_cast<std::uint32_t>(b->getUserIndex()));
}

// Bullet calls this after solving contacts and before moving the bodies, so drag and the spin
// limit already count in the movement of the same step.
void DynamicsWorld::integrateTransforms(btScalar timeStep) {
  impl_->ApplyDragAndLimits(timeStep);
  btDiscreteDynamicsWorld::integrateTransforms(timeStep);
}

// ----- Impl --------------------------------------------------------------------------------------------

World::Impl::Impl() {
  pairFilter.impl = this;
  // Replaces Bullet's default group and mask test, so PairFilter alone decides which pairs are
  // made.
  world.getPairCache()->setOverlapFilterCallback(&pairFilter);
  world.setGravity(ToBt(gravity));
  // A step recomputes the bounds of the bodies Bullet moves (awake dynamic ones, and the kinematic ones,
  // which never sleep); every other body changes place only through this class, which updates its bounds
  // then. Level geometry then also settles in the broadphase's tree for what stands still.
  world.setForceUpdateAllAabbs(false);
}

World::Impl::~Impl() {
  // Bullet's world must not outlive the bodies it lists, nor see them freed while listed.
  for (BodyRecord& r : bodies)
    Unlink(r);
}

// A destroyed body's id stays harmless after its slot is reused: DestroyBody raised the
// generation, so the old id no longer matches and gives null.
BodyRecord* World::Impl::Find(BodyId id) {
  if (id.IsNull() || id.slot >= bodies.size()) return nullptr;
  BodyRecord& r = bodies[id.slot];
  return r.alive && r.generation == id.generation ? &r : nullptr;
}

const BodyRecord* World::Impl::Find(BodyId id) const {
  return const_cast<Impl*>(this)->Find(id);
}

// Looking in one list is enough, because IgnoreCollision writes both sides. The entries are full
// ids, so a new body in a reused slot does not inherit the old one's exceptions.
bool World::Impl::Ignoring(std::uint32_t a, std::uint32_t b) const {
  const std::vector<BodyId>& list = bodies[a].ignored;
  if (list.empty()) return false;
  BodyId other = IdOf(b);
  return std::find(list.begin(), list.end(), other) != list.end();
}

// Builds the Bullet shape from the unscaled desc.shape and desc.scale. desc.shape itself is not
// changed, so repeated scale changes do not multiply up. It also stores scaledShape and
// scaledCenter, which ApplyMotion and CenterTransform read, so it must run before them.
void World::Impl::BuildShape(BodyRecord& r) {
  Vec3 s = glm::abs(r.desc.scale);
  Shape shape = r.desc.shape;
  switch (shape.kind) {
    case ShapeKind::kBox: {
      // The minimum keeps a zero scale on one axis from giving a box without thickness.
      shape.halfExtents = glm::max(shape.halfExtents * s, Vec3(kMinSize));
      auto box = std::make_unique<btBoxShape>(ToBt(shape.halfExtents));
      float smallest = std::min({shape.halfExtents.x, shape.halfExtents.y, shape.halfExtents.z});
      // A thin box needs a smaller margin than Bullet's usual one: a smallest half extent of 0.1
      // gives 0.025, while 0.5 gives the full 0.04.
      box->setMargin(std::min(kBoxMargin, 0.25f * smallest));
      r.shape = std::move(box);
      break;
    }
    case ShapeKind::kSphere:
      // A sphere cannot stretch, so the largest axis counts: radius 0.5 under scale (1, 2, 3)
      // becomes 1.5.
      shape.radius = std::max(shape.radius * std::max({s.x, s.y, s.z}), kMinSize);
      r.shape = std::make_unique<btSphereShape>(shape.radius);
      break;
    case ShapeKind::kCapsule:
      shape.radius = std::max(shape.radius * std::max(s.x, s.z), kMinSize);
      shape.height = std::max(shape.height * s.y, 2 * shape.radius);
      // Bullet measures a capsule between the centres of its caps, while ours includes the caps:
      // radius 0.5 and height 2 pass 1 here.
      r.shape = std::make_unique<btCapsuleShape>(shape.radius, shape.height - 2 * shape.radius);
      break;
  }
  r.scaledShape = shape;
  // The signed scale is used here, unlike for the sizes, so a mirrored body also mirrors its
  // centre: centre x of 1 under scale x of -2 lands at -2.
  r.scaledCenter = r.desc.center * r.desc.scale;
}

// Pushes motion, mass, trigger flag, gravity and sleep settings to the rigid body. It needs the
// shape from BuildShape, and the body must be out of the world: Bullet sorts static bodies from
// the others when they are added, so a change made while linked would leave it in the wrong group.
void World::Impl::ApplyMotion(BodyRecord& r) {
  btRigidBody& b = *r.rigid;
  int flags =
      b.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                                btCollisionObject::CF_NO_CONTACT_RESPONSE);
  if (r.desc.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  const btVector3 zero(0, 0, 0);
  // Without this flag Bullet would overwrite the body's own gravity with the world's when the body
  // is added, which would undo useGravity = false.
  b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  b.setDamping(0, 0);  // drag is ours (ApplyDragAndLimits)
  b.setSleepingThresholds(kSleepLinear, kSleepAngular);
  if (Dynamic(r)) {
    btVector3 inertia;
    r.shape->calculateLocalInertia(r.desc.mass, inertia);
    b.setMassProps(r.desc.mass, inertia);
    b.setCollisionFlags(flags);
    // A plain state change does not replace DISABLE_DEACTIVATION, so a body that was kinematic
    // would never sleep again without the forced one.
    b.forceActivationState(ACTIVE_TAG);
    b.activate(true);
    // Small fast bodies (shells, arrows) must not pass through walls between two steps.
    const Shape& s = r.scaledShape;
    float smallest =
        s.kind == ShapeKind::kBox ? std::min({s.halfExtents.x, s.halfExtents.y, s.halfExtents.z}) : s.radius;
    // Continuous collision starts once a step moves the body farther than this. A sphere of radius
    // 0.1 qualifies above 0.1 m per step, which at 60 steps a second is 6 m/s. Zero turns it off
    // for triggers.
    b.setCcdMotionThreshold(r.desc.isTrigger ? 0 : smallest);
    b.setCcdSweptSphereRadius(0.8f * smallest);
  } else {
    b.setMassProps(0, zero);
    flags |= r.desc.motion == Motion::kKinematic ? btCollisionObject::CF_KINEMATIC_OBJECT
                                                 : btCollisionObject::CF_STATIC_OBJECT;
    // Must follow setMassProps: a mass of 0 makes Bullet mark the body static, which would be
    // wrong for a kinematic one.
    b.setCollisionFlags(flags);
    b.setLinearVelocity(zero);
    b.setAngularVelocity(zero);
    b.setCcdMotionThreshold(0);
    b.forceActivationState(r.desc.motion == Motion::kKinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
  }
  b.updateInertiaTensor();
  // Comes after the mass, because Bullet turns the acceleration into a force with the mass it
  // holds at this moment.
  b.setGravity(Dynamic(r) && r.desc.useGravity ? ToBt(gravity) : zero);
}

// Bullet places a body by its centre of mass, here the shape's centre, while callers place it by
// its origin. A body at (0, 1, 0) with scaledCenter (0, 1, 0) and no rotation sits at (0, 2, 0) in
// Bullet.
btTransform World::Impl::CenterTransform(const BodyRecord& r, const Vec3& position,
                                         const math::Quat& rotation) const {
  return btTransform(ToBt(rotation), ToBt(position + rotation * r.scaledCenter));
}

// The inverse of CenterTransform. It depends on the scaledCenter that was in force when the
// transform was set, so read the position before rebuilding the shape.
Vec3 World::Impl::PositionOf(const BodyRecord& r) const {
  const btTransform& t = r.rigid->getWorldTransform();
  return FromBt(t.getOrigin()) - FromBt(t.getRotation()) * r.scaledCenter;
}

void World::Impl::Unlink(BodyRecord& r) {
  if (!r.inWorld) return;
  Touch(r);
  world.removeRigidBody(r.rigid.get());
  r.inWorld = false;
}

// Does nothing for a disabled body, so setters can unlink, edit and link again without asking
// whether the body was in the world.
void World::Impl::Link(BodyRecord& r) {
  if (r.inWorld || !r.alive || !r.desc.enabled) return;
  Touch(r);
  world.addRigidBody(r.rigid.get());
  r.inWorld = true;
}

// A pair key holds one slot in each half, so both are compared. Once its pairs are dropped, a body
// that is enabled again inside a trigger is reported as a new enter, and a reused slot does not
// count as already inside.
void World::Impl::ForgetOverlaps(std::uint32_t slot) {
  std::erase_if(overlaps, [slot](std::uint64_t key) {
    return static_cast<std::uint32_t>(key >> 32) == slot || static_cast<std::uint32_t>(key) == slot;
  });
}

// Rebuilds the list of dynamic slots only after a body was created, destroyed or given another
// motion. Disabled bodies are listed too, so users of the list must check inWorld.
bool World::Impl::AnyDynamic() {
  if (dynamicsChanged) {
    dynamics.clear();
    for (std::uint32_t slot = 0; slot < bodies.size(); ++slot)
      if (bodies[slot].alive && Dynamic(bodies[slot])) dynamics.push_back(slot);
    dynamicsChanged = false;
  }
  return !dynamics.empty();
}

void World::Impl::WakeAround(const btVector3& aabbMin, const btVector3& aabbMax) {
  // Every body that moves by code (hit zones riding their bones) calls this each step, and dynamic
  // bodies are few: testing each one's broadphase leaf against the box finds exactly what a query of the
  // whole broadphase would.
  if (!AnyDynamic()) return;
  const btDbvtVolume bounds = btDbvtVolume::FromMM(aabbMin, aabbMax);
  for (std::uint32_t slot : dynamics) {
    BodyRecord& r = bodies[slot];
    if (!r.inWorld) continue;
    // This cast relies on the world using Bullet's btDbvt broadphase, whose proxies are of this
    // type.
    const auto* proxy = static_cast<const btDbvtProxy*>(r.rigid->getBroadphaseHandle());
    if (proxy && proxy->leaf && Intersect(proxy->leaf->volume, bounds)) r.rigid->activate(true);
  }
}

void World::Impl::ApplyDragAndLimits(float dt) {
  for (BodyRecord& r : bodies) {
    if (!r.inWorld || !Dynamic(r) || !r.rigid->isActive()) continue;
    btRigidBody& b = *r.rigid;
    // Dividing by 1 + drag × dt slows the body but cannot reverse it, however long the step. Drag
    // 2 with dt 0.5 halves the velocity.
    btVector3 v = b.getLinearVelocity() * (1 / (1 + r.desc.drag * dt));
    btVector3 w = b.getAngularVelocity() * (1 / (1 + r.desc.angularDrag * dt));
    float speed = w.length();
    // Scales the whole vector, so the axis of the spin stays the same: 14 rad/s under a limit of 7
    // is multiplied by 0.5.
    if (speed > r.desc.maxAngularVelocity && speed > 0) w *= r.desc.maxAngularVelocity / speed;
    b.setLinearVelocity(v);
    b.setAngularVelocity(w);
  }
}

// Tests two bodies directly, without a broadphase pair, which is why it works for triggers that
// PairFilter rejects.
bool World::Impl::ShapesOverlap(BodyRecord& a, BodyRecord& b) {
  struct Touch : btCollisionWorld::ContactResultCallback {
    bool touching = false;
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
      // Bullet can also report points that are still apart; only a distance of zero or less counts
      // as touching.
      if (point.getDistance() <= 0) touching = true;
      return 0;
    }
  } touch;
  world.contactPairTest(a.rigid.get(), b.rigid.get(), touch);
  return touch.touching;
}

// Collects every overlapping trigger pair of this step as a sorted list of keys and reports those
// absent from the previous step's list. A body created inside a trigger is therefore reported
// after its first step, and one that stays inside is not reported again.
void World::Impl::FindTriggerOverlaps() {
  overlapsScratch.clear();
  for (std::uint32_t slot = 0; slot < bodies.size(); ++slot) {
    BodyRecord& trigger = bodies[slot];
    if (!trigger.inWorld || !trigger.desc.isTrigger) continue;
    btVector3 aabbMin, aabbMax;
    trigger.rigid->getAabb(aabbMin, aabbMax);
    BoxCandidates(aabbMin, aabbMax);
    for (std::uint32_t other : candidates) {
      if (other == slot) continue;
      BodyRecord& o = bodies[other];
      if (!o.inWorld) continue;
      // With triggers in slots 3 and 8, the pass for 3 records the pair and the pass for 8 skips
      // it. A solid body in a lower slot is still tested, since it has no pass of its own.
      if (o.desc.isTrigger && other < slot) continue;  // found from the other trigger's side
      // A static trigger therefore never reports static level geometry.
      if (trigger.desc.motion == Motion::kStatic && o.desc.motion == Motion::kStatic) continue;
      if (Ignoring(slot, other) || !ShapesOverlap(trigger, o)) continue;
      overlapsScratch.push_back(PairKey(slot, other));
    }
  }
  // Both std::unique and the walk below need sorted keys.
  std::sort(overlapsScratch.begin(), overlapsScratch.end());
  overlapsScratch.erase(std::unique(overlapsScratch.begin(), overlapsScratch.end()), overlapsScratch.end());
  // Walks both sorted lists once. With old keys {3, 7} and new keys {3, 5, 7}, 3 and 7 are matched
  // and only 5 becomes an event.
  std::size_t i = 0;
  for (std::uint64_t key : overlapsScratch) {
    while (i < overlaps.size() && overlaps[i] < key)
      ++i;
    if (i < overlaps.size() && overlaps[i] == key) continue;
    auto lo = static_cast<std::uint32_t>(key >> 32);
    auto hi = static_cast<std::uint32_t>(key);
    // Puts the trigger first. When both are triggers nothing is swapped, so the lower slot stays
    // first.
    if (!bodies[lo].desc.isTrigger) std::swap(lo, hi);
    enters.push_back({IdOf(lo), IdOf(hi)});
  }
  // Keeps this step's list for the next comparison and reuses the old one's memory as scratch.
  overlaps.swap(overlapsScratch);
}

// ----- World: bodies ---------------------------------------------------------------------------------

World::World() : impl_(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the full definition of Impl to delete it.
World::~World() = default;

// Bad values are replaced, mostly with a warning, so creation does not fail on them and still
// returns an id.
BodyId World::CreateBody(const BodyDesc& desc) {
  Impl& m = *impl_;
  BodyDesc d = desc;
  d.shape = SanitizeShape(d.shape);
  d.position = SanitizePosition(d.position);
  d.rotation = SanitizeRotation(d.rotation);
  d.scale = SanitizeScale(d.scale);
  d.center = Finite(d.center) ? d.center : Vec3(0);
  if (d.layer < 0 || d.layer >= kLayerCount) {
    Warn("body layer " + std::to_string(d.layer) + " is out of range; layers are 0 to 31 (using 0)");
    d.layer = 0;
  }
  // The negated test also catches NaN. A static or kinematic body gets a usable mass too, without
  // a warning, because SetMotion may make it dynamic later.
  if (!(std::isfinite(d.mass) && d.mass > 0)) {
    if (d.motion == Motion::kDynamic)
      Warn("dynamic body mass " + Num(d.mass) + " must be above 0 kg; using 1");
    d.mass = 1;
  }
  d.drag = NonNegative(d.drag, "drag");
  d.angularDrag = NonNegative(d.angularDrag, "angular drag");
  d.maxAngularVelocity = NonNegative(d.maxAngularVelocity, "max angular velocity");

  std::uint32_t slot;
  if (m.freeSlots.empty()) {
    slot = static_cast<std::uint32_t>(m.bodies.size());
    m.bodies.emplace_back();
  } else {
    slot = m.freeSlots.back();
    m.freeSlots.pop_back();
  }
  // Taken only after bodies has grown, since growing may move the records. The generation is left
  // alone: DestroyBody has already advanced it for a reused slot.
  BodyRecord& r = m.bodies[slot];
  r.alive = true;
  r.desc = d;
  r.moverGrounded = false;
  r.rest = {};
  r.ignored.clear();
  m.dynamicsChanged = true;
  m.BuildShape(r);
  // The mass of 0 is only a start; ApplyMotion sets the real mass and inertia.
  btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, r.shape.get());
  r.rigid = std::make_unique<btRigidBody>(info);
  r.rigid->setUserIndex(static_cast<int>(slot));
  m.ApplyMotion(r);
  btTransform t = m.CenterTransform(r, d.position, d.rotation);
  r.rigid->setWorldTransform(t);
  // Both transforms must agree, or the first step would read the difference as movement of a
  // kinematic body.
  r.rigid->setInterpolationWorldTransform(t);
  m.Link(r);
  ++m.liveCount;
  return m.IdOf(slot);
}

bool World::DestroyBody(BodyId id) {
  Impl& m = *impl_;
  BodyRecord* r = m.Find(id);
  if (!r) return false;
  bool wasInWorld = r->inWorld;
  btVector3 aabbMin, aabbMax;
  // The bounds must be read while the rigid body still exists; they are used at the end to wake
  // the neighbours.
  r->rigid->getAabb(aabbMin, aabbMax);
  m.Unlink(*r);
  // Removes this id from its partners' lists, so those do not collect ids of dead bodies.
  for (BodyId partner : r->ignored) {
    if (BodyRecord* p = m.Find(partner)) std::erase(p->ignored, id);
  }
  m.ForgetOverlaps(id.slot);
  // The rigid body goes first because it points to the shape.
  r->rigid.reset();
  r->shape.reset();
  r->ignored.clear();
  r->alive = false;
  m.dynamicsChanged = true;
  // Wraps from UINT32_MAX to 1, so 0 is never given out again.
  r->generation = r->generation == UINT32_MAX ? 1 : r->generation + 1;
  m.freeSlots.push_back(id.slot);
  --m.liveCount;
  // Sleeping bodies that rested on this one would otherwise stay hanging in the air.
  if (wasInWorld) m.WakeAround(aabbMin, aabbMax);
  return true;
}

bool World::IsValid(BodyId id) const {
  return impl_->Find(id) != nullptr;
}
std::size_t World::BodyCount() const {
  return impl_->liveCount;
}

// Teleports the body: nothing between the two places is pushed, and a kinematic body loses its
// velocity. A dynamic body keeps its velocity. Use MoveKinematic for movement that should push
// others.
bool World::SetPose(BodyId id, const Vec3& position, const math::Quat& rotation) {
  Impl& m = *impl_;
  BodyRecord* r = m.Find(id);
  if (!r) return false;
  btTransform t = m.CenterTransform(*r, SanitizePosition(position), SanitizeRotation(rotation));
  m.Touch(*r);
  // Only a dynamic body can be woken by the move, so with none in the world the bounds are not needed.
  const bool mayWake = r->inWorld && !Dynamic(*r) && m.AnyDynamic();
  btVector3 oldMin, oldMax;
  if (mayWake) r->rigid->getAabb(oldMin, oldMax);
  r->rigid->setWorldTransform(t);
  r->rigid->setInterpolationWorldTransform(t);
  if (r->desc.motion == Motion::kKinematic) {
    r->rigid->setLinearVelocity(btVector3(0, 0, 0));
    r->rigid->setAngularVelocity(btVector3(0, 0, 0));
  }
  if (!r->inWorld) return true;
  // The step refreshes only the bounds of the bodies Bullet moves, so a static body's new bounds
  // must be entered here.
  m.world.updateSingleAabb(r->rigid.get());
  if (Dynamic(*r)) {
    r->rigid->activate(true);
  } else if (mayWake) {
    btVector3 newMin, newMax;
    r->rigid->getAabb(newMin, newMax);
    // Joins the old and new bounds, so bodies that lose support and bodies that are run into both
    // wake. The box also spans the gap: a move from x = 0 to x = 100 wakes the dynamic bodies
    // between.
    oldMin.setMin(newMin);
    oldMax.setMax(newMax);
    m.WakeAround(oldMin, oldMax);
  }
  return true;
}

bool World::MoveKinematic(BodyId id, const Vec3& position, const math::Quat& rotation) {
  Impl& m = *impl_;
  BodyRecord* r = m.Find(id);
  if (!r) return false;
  if (r->desc.motion != Motion::kKinematic) return SetPose(id, position, rotation);
  // Only the current transform changes: the step derives the velocity from the interpolation transform.
  m.Touch(*r);
  r->rigid->setWorldTransform(m.CenterTransform(*r, SanitizePosition(position), SanitizeRotation(rotation)));
  if (r->inWorld) m.world.updateSingleAabb(r->rigid.get());
  return true;
}

std::optional<Vec3> World::GetPosition(BodyId id) const {
  const BodyRecord* r = impl_->Find(id);
  if (!r) return std::nullopt;
  return impl_->PositionOf(*r);
}

std::optional<math::Quat> World::GetRotation(BodyId id) const {
  const BodyRecord* r = impl_->Find(id);
  if (!r) return std::nullopt;
  return FromBt(r->rigid->getWorldTransform().getRotation());
}

namespace {

// Rebuilds a body's shape after `change` edits its desc, keeping its origin and rotation.
template <class Change>
bool Reshape(World::Impl& m, BodyId id, Change change) {
  BodyRecord* r = m.Find(id);
  if (!r) return false;
  // Read before the edit, because PositionOf needs the old scaledCenter.
  Vec3 position = m.PositionOf(*r);
  math::Quat rotation = FromBt(r->rigid->getWorldTransform().getRotation());
  m.Unlink(*r);
  change(r->desc);
  // Keeps the old shape alive until the rigid body points to the new one.
  std::unique_ptr<btCollisionShape> old = std::move(r->shape);
  m.BuildShape(*r);
  r->rigid->setCollisionShape(r->shape.get());
  // Inertia and the continuous collision sizes depend on the shape, so they are set again.
  m.ApplyMotion(*r);
  btTransform t = m.CenterTransform(*r, position, rotation);
  r->rigid->setWorldTransform(t);
  r->rigid->setInterpolationWorldTransform(t);
  m.Link(*r);
  return true;
}

}  // namespace

bool World::SetShape(BodyId id, const Shape& shape, const Vec3& center) {
  Shape s = SanitizeShape(shape);
  Vec3 c = Finite(center) ? center : Vec3(0);
  return Reshape(*impl_, id, [&](BodyDesc& d) {
    d.shape = s;
    d.center = c;
  });
}

// Gives the shape before scale, with the corrections SanitizeShape made.
std::optional<Shape> World::GetShape(BodyId id) const {
  const BodyRecord* r = impl_->Find(id);
  if (!r) return std::nullopt;
  return r->desc.shape;
}

bool World::SetScale(BodyId id, const Vec3& scale) {
  Vec3 s = SanitizeScale(scale);
  return Reshape(*impl_, id, [&](BodyDesc& d) { d.scale = s; });
}

// A disabled body keeps its record and pose and can still be edited; it only leaves the Bullet
// world.
bool World::SetEnabled(BodyId id, bool enabled) {
  Impl& m = *impl_;
  BodyRecord* r = m.Find(id);
  if (!r) return false;
  if (r->desc.enabled == enabled) return true;
  r->desc.enabled = enabled;
  if (enabled) {
    m.Link(*r);
    return true;
  }
  btVector3 aabbMin, aabbMax;
  r->rigid->getAabb(aabbMin, aabbMax);
  m.Unlink(*r);
  m.ForgetOverlaps(id.slot);
  r->moverGrounded = false;
  m.WakeAround(aabbMin, aabbMax);
  return true;
}

bool World::IsEnabled(BodyId id) const {
  const BodyRecord* r = impl_->Find(id);
  return r && r->desc.enabled;
}

// Unlike CreateBody, which falls back to layer 0, this refuses a bad layer and keeps the current
// one.
bool World::SetLayer(BodyId id, int layer) {
  Impl& m = *impl_;
  BodyRecord* r = m.Find(id);
  if (!r) return false;
  if (layer < 0 || layer >= kLayerCount) {
    Warn("layer " + std::to_string(layer) + " is out of range; layers are 0 to 31 (layer left at " +
         std::to_string(r->desc.layer) + ")");
    return false;
  }
  m.Touch(*r);  // the layer it leaves
  r->desc.layer = layer;
  m.Touch(*r);
  return true;
}

std::optional<int> World::GetLayer(BodyId id) const {
  const BodyRecord* r = impl_->Find(id);
  if (!r) return std::nullopt;
  return r->desc.layer;
}

bool World::SetTrigger(BodyId id, bool isTrigger) {
  Impl& m = *impl_;
  BodyRecord* r = m.Find(id);
  if (!r) return false;
  if (r->desc.isTrigger == isTrigger) return true;
  // Pairs made under the old setting would stay in Bullet's cache; linking again makes the
  // broadphase ask PairFilter anew.
  m.Unlink(*r);
  r->desc.isTrigger = isTrigger;
  m.ApplyMotion(*r);
  m.Link(*r);
  return true;
}

bool World::IsTrigger(BodyId id) const {
  const BodyRecord* r = impl_->Find(id);
  return r && r->desc.isTrigger;
}

bool World::SetMotion(BodyId id, Motion motion) {
  Impl& m = *impl_;
  BodyRecord* r = m.Find(id);
  if (!r) return false;
  if (r->desc.motion == motion) return true;
  m.Unlink(*r);
  r->desc.motion = motion;
  m.dynamicsChanged = true;
  m.ApplyMotion(*r);
  // After MoveKinematic the two transforms may differ until the next step; making them equal keeps
  // that leftover distance from becoming velocity.
  r->rigid->setInterpolationWorldTransform(r->rigid->getWorldTransform());
  m.Link(*r);
  return true;
}

std::optional<Motion> World::GetMotion(BodyId id) const {
  const BodyRecord* r = impl_->Find(id);
  if (!r) return std::nullopt;
  return r->desc.motion;
}

bool World::SetUserData(BodyId id, std::uint64_t userData) {
  Impl& m = *impl_;
  BodyRecord* r = m.Find(id);
  if (!r) return false;
  r->desc.userData = userData;
  m.Touch(*r);  // hits carry it
  return true;
}

std::optional<std::uint64_t> World::GetUserData(BodyId id) const {
  const BodyRecord* r = impl_->Find(id);
  if (!r) return std::nullopt;
  return r->desc.userData;
}

bool World::IgnoreCollision(BodyId a, BodyId b, bool ignore) {
  Impl& m = *impl_;
  BodyRecord* ra = m.Find(a);
  BodyRecord* rb = m.Find(b);
  if (!ra || !rb || a == b) return false;
  bool now = std::find(ra->ignored.begin(), ra->ignored.end(), b) != ra->ignored.end();
  // Returning here keeps an id from being listed twice.
  if (now == ignore) return true;
  if (ignore) {
    ra->ignored.push_back(b);
    rb->ignored.push_back(a);
  } else {
    std::erase(ra->ignored, b);
    std::erase(rb->ignored, a);
  }
  // A new proxy makes the broadphase ask the pair filter again.
  m.Relink(*ra);
  return true;
}

bool World::IsIgnoringCollision(BodyId a, BodyId b) const {
  const BodyRecord* ra = impl_->Find(a);
  if (!ra || !impl_->Find(b)) return false;
  return std::find(ra->ignored.begin(), ra->ignored.end(), b) != ra->ignored.end();
}

// ----- World: dynamics -------------------------------------------------------------------------------

bool World::SetMass(BodyId id, float mass) {
  BodyRecord* r = impl_->Find(id);
  if (!r) return false;
  if (!(std::isfinite(mass) && mass > 0)) {
    Warn("mass " + Num(mass) + " must be above 0 kg (mass left at " + Num(r->desc.mass) + ")");
    return false;
  }
  r->desc.mass = mass;
  if (Dynamic(*r)) {
    btVector3 inertia;
    r->shape->calculateLocalInertia(mass, inertia);
    r->rigid->setMassProps(mass, inertia);
    r->rigid->updateInertiaTensor();
    r->rigid->setGravity(r->desc.useGravity ? ToBt(impl_->gravity) : btVector3(0, 0, 0));
  }
  return true;
}

std::optional<float> World::GetMass(BodyId id) const {
  const BodyRecord* r = impl_->Find(id);
  if (!r) return std::nullopt;
  return r->desc.mass;
}

bool World::SetUseGravity(BodyId id, bool useGravity) {
  BodyRecord* r = impl_->Find(id);
  if (!r) return false;
  r->desc.useGravity = useGravity;
  if (Dynamic(*r)) {
    r->rigid->setGravity(useGravity ? ToBt(impl_->gravity) : btVector3(0, 0, 0));
    r->rigid->activate(true);
  }
  return true;
}

std::optional<bool> World::GetUseGravity(BodyId id) const {
  const BodyRecord* r = impl_->Find(id);
  if (!r) return std::nullopt;
  return r->desc.useGravity;
}

bool World::SetDrag(BodyId id, float drag) {
  BodyRecord* r = impl_->Find(id);
  if (!r) return false;
  r->desc.drag = NonNegative(drag, "drag");
  return true;
}

bool World::SetAngularDrag(BodyId id, float angularDrag) {
  BodyRecord* r = impl_->Find(id);
  if (!r) return false;
  r->desc.angularDrag = NonNegative(angularDrag, "angular drag");
  return true;
}

// Also slows a spin that is already too fast, without waiting for the next step.
bool World::SetMaxAngularVelocity(BodyId id, float radiansPerSecond) {
  BodyRecord* r = impl_->Find(id);
  if (!r) return false;
  r->desc.maxAngularVelocity = NonNegative(radiansPerSecond, "max angular velocity");
  btVector3 w = r->rigid->getAngularVelocity();
  if (w.length() > r->desc.maxAngularVelocity)
    r->rigid->setAngularVelocity(w.normalized() * r->desc.maxAngularVelocity);
  return true;
}

bool World::SetVelocity(BodyId id, const Vec3& velocity) {
  BodyRecord* r = impl_->Find(id);
  if (!r || !Dynamic(*r) || !Finite(velocity)) return false;
  r->rigid->setLinearVelocity(ToBt(velocity));
  r->rigid->activate(true);
  return true;
}

// For a kinematic body this is the velocity the last step derived from its movement.
std::optional<Vec3> World::GetVelocity(BodyId id) const {
  const BodyRecord* r = impl_->Find(id);
  if (!r) return std::nullopt;
  return FromBt(r->rigid->getLinearVelocity());
}

bool World::SetAngularVelocity(BodyId id, const Vec3& radiansPerSecond) {
  BodyRecord* r = impl_->Find(id);
  if (!r || !Dynamic(*r) || !Finite(radiansPerSecond)) return false;
  Vec3 w = radiansPerSecond;
  float speed = glm::length(w);
  if (speed > r->desc.maxAngularVelocity) w *= r->desc.maxAngularVelocity / speed;
  r->rigid->setAngularVelocity(ToBt(w));
  r->rigid->activate(true);
  return true;
}

std::optional<Vec3> World::GetAngularVelocity(BodyId id) const {
  const BodyRecord* r = impl_->Find(id);
  if (!r) return std::nullopt;
  return FromBt(r->rigid->getAngularVelocity());
}

// Forces gather until the next step and are then cleared, while impulses change the velocity at
// once. Bullet divides by the mass, so the two modes that ignore mass multiply by it first: with
// mass 4, a velocity change of 3 becomes an impulse of 12 and adds 3 m/s.
bool World::AddForce(BodyId id, const Vec3& force, ForceMode mode) {
  BodyRecord* r = impl_->Find(id);
  if (!r || !Dynamic(*r) || !Finite(force)) return false;
  btRigidBody& b = *r->rigid;
  btVector3 f = ToBt(force);
  switch (mode) {
    case ForceMode::kForce:
      b.applyCentralForce(f);
      break;
    case ForceMode::kAcceleration:
      b.applyCentralForce(f * r->desc.mass);
      break;
    case ForceMode::kImpulse:
      b.applyCentralImpulse(f);
      break;
    case ForceMode::kVelocityChange:
      b.applyCentralImpulse(f * r->desc.mass);
      break;
  }
  b.activate(true);
  return true;
}

bool World::AddRelativeForce(BodyId id, const Vec3& force, ForceMode mode) {
  std::optional<math::Quat> rotation = GetRotation(id);
  if (!rotation) return false;
  return AddForce(id, *rotation * force, mode);
}

bool World::AddForceAtPosition(BodyId id, const Vec3& force, const Vec3& position, ForceMode mode) {
  BodyRecord* r = impl_->Find(id);
  if (!r || !Dynamic(*r) || !Finite(force) || !Finite(position)) return false;
  btRigidBody& b = *r->rigid;
  btVector3 f = ToBt(force);
  // Measured from the centre of mass, which is the shape's centre and not the body's origin. A
  // force through that point causes no spin.
  btVector3 arm = ToBt(position) - b.getCenterOfMassPosition();
  switch (mode) {
    case ForceMode::kForce:
      b.applyForce(f, arm);
      break;
    case ForceMode::kAcceleration:
      b.applyForce(f * r->desc.mass, arm);
      break;
    case ForceMode::kImpulse:
      b.applyImpulse(f, arm);
      break;
    case ForceMode::kVelocityChange:
      b.applyImpulse(f * r->desc.mass, arm);
      break;
  }
  b.activate(true);
  return true;
}

bool World::AddTorque(BodyId id, const Vec3& torque, ForceMode mode) {
  BodyRecord* r = impl_->Find(id);
  if (!r || !Dynamic(*r) || !Finite(torque)) return false;
  btRigidBody& b = *r->rigid;
  btVector3 t = ToBt(torque);
  switch (mode) {
    case ForceMode::kForce:
      b.applyTorque(t);
      break;
    case ForceMode::kAcceleration:
      // Bullet multiplies a torque by the inverse inertia; multiplying by the inertia first
      // cancels that, so the value given is the angular acceleration.
      b.applyTorque(WorldInertia(b) * t);
      break;
    case ForceMode::kImpulse:
      b.applyTorqueImpulse(t);
      break;
    case ForceMode::kVelocityChange:
      b.applyTorqueImpulse(WorldInertia(b) * t);
      break;
  }
  b.activate(true);
  return true;
}

bool World::AddRelativeTorque(BodyId id, const Vec3& torque, ForceMode mode) {
  std::optional<math::Quat> rotation = GetRotation(id);
  if (!rotation) return false;
  return AddTorque(id, *rotation * torque, mode);
}

// Pushes through the centre of mass, so it adds no spin. Returns false when the body lies beyond
// the radius.
bool World::AddExplosionForce(BodyId id, float force, const Vec3& center, float radius, float upwardsModifier,
                              ForceMode mode) {
  Impl& m = *impl_;
  BodyRecord* r = m.Find(id);
  if (!r || !Dynamic(*r) || !Finite(center) || !std::isfinite(force) || !std::isfinite(radius) ||
      !std::isfinite(upwardsModifier))
    return false;
  float distance = glm::length(m.Placed(*r).ClosestPoint(center) - center);
  float scale = 1;
  // Falls off evenly with the distance to the nearest point of the body: radius 10 and distance
  // 2.5 give 0.75. A radius of zero or less means full force at any distance.
  if (radius > 0) {
    if (distance > radius) return false;
    scale = 1 - distance / radius;
  }
  Vec3 com = FromBt(r->rigid->getCenterOfMassPosition());
  // Lowering the centre tilts the push upwards but leaves the falloff alone. A body 3 m to the
  // side with a modifier of 4 is pushed 0.6 sideways and 0.8 up.
  Vec3 dir = com - (center - math::kUp * upwardsModifier);
  float len = glm::length(dir);
  // With the body right on the centre there is no direction to use, so it goes straight up.
  dir = len > 1e-6f ? dir / len : math::kUp;
  return AddForce(id, dir * (force * scale), mode);
}

bool World::Sleep(BodyId id) {
  BodyRecord* r = impl_->Find(id);
  if (!r || !Dynamic(*r)) return false;
  btRigidBody& b = *r->rigid;
  b.setLinearVelocity(btVector3(0, 0, 0));
  b.setAngularVelocity(btVector3(0, 0, 0));
  // Forces gathered since the last step would otherwise act when the body wakes.
  b.clearForces();
  b.setActivationState(ISLAND_SLEEPING);
  return true;
}

bool World::WakeUp(BodyId id) {
  BodyRecord* r = impl_->Find(id);
  if (!r || !Dynamic(*r)) return false;
  r->rigid->activate(true);
  return true;
}

bool World::IsSleeping(BodyId id) const {
  const BodyRecord* r = impl_->Find(id);
  return r && Dynamic(*r) && r->rigid->getActivationState() == ISLAND_SLEEPING;
}

void World::SetGravity(const Vec3& gravity) {
  Impl& m = *impl_;
  if (!Finite(gravity)) {
    Warn("gravity is not finite; gravity left unchanged");
    return;
  }
  m.gravity = gravity;
  m.world.setGravity(ToBt(gravity));
  // The bodies ignore the world's gravity (see ApplyMotion), so each gets the new value here.
  // Disabled ones are included, so it is right when they are enabled again.
  for (BodyRecord& r : m.bodies) {
    if (!r.alive || !Dynamic(r) || !r.desc.useGravity) continue;
    r.rigid->setGravity(ToBt(gravity));
    r.rigid->activate(true);
  }
}

Vec3 World::GetGravity() const {
  return impl_->gravity;
}

// ----- World: step -------------------------------------------------------------------------------------

void World::Step(float dt) {
  Impl& m = *impl_;
  // Cleared before dt is checked, so a rejected step leaves no old events to be handled twice.
  m.enters.clear();
  if (!(dt > 0) || !std::isfinite(dt)) return;
  // The step moves the awake dynamic bodies without this class: their layers change with it. A body
  // may fall asleep during the step (it moved) or be woken by a contact in it.
  LayerMask moving = 0;
  auto awake = [&m, &moving] {
    if (!m.AnyDynamic()) return;
    for (std::uint32_t slot : m.dynamics) {
      const BodyRecord& r = m.bodies[slot];
      if (r.inWorld && r.rigid->isActive()) moving |= LayerBit(r.desc.layer);
    }
  };
  awake();
  // With 0 substeps Bullet makes exactly one step of length dt and carries no time over to the
  // next call.
  m.world.stepSimulation(dt, 0, dt);
  awake();
  // A layer's version rises by one per step here, however many of its bodies were awake.
  for (int layer = 0; layer < kLayerCount; ++layer)
    if (moving & LayerBit(layer)) ++m.layerVersions[static_cast<std::size_t>(layer)];
  // Runs last, so overlaps are tested at the poses the step ended with.
  m.FindTriggerOverlaps();
}

// The list is cleared and refilled by the next Step, so copy any events that must last longer.
const std::vector<TriggerEvent>& World::TriggerEnters() const {
  return impl_->enters;
}

}  // namespace physics
