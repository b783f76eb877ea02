// The kinematic capsule mover of physics::World.
//
// A move runs in three swept passes of the capsule (Bullet's convex sweep, so nothing is skipped
// however long the displacement): up (the step offset, then any upward part of the move), sideways
// (sliding along what it meets, up to kSlideIterations planes), down (undoing the step lift, any
// downward part, and following the ground when the last move ended on it). The step lift lets the
// capsule pass over ledges up to the step offset; the down pass then sets it on top of them.
#include "platform/physics/World.h"
#include "platform/physics/WorldImpl.h"

#include <algorithm>
#include <cmath>

namespace physics {
namespace {

using math::Vec3;

constexpr int kSlideIterations = 4;
constexpr int kDepenetrationIterations = 4;
constexpr float kMinMove = 1e-5f;

struct SweepHit {
  float distance = 0;  // how far the capsule travels before contact
  Vec3 normal{0, 1, 0};
  Vec3 point{0, 0, 0};
};

// Closest solid in the way of the capsule's sweep. Surfaces the capsule moves along or away from are
// passed over: after a slide the capsule rests a hair from the plane it slid on, and a sweep starting
// in contact with it must not report it at distance 0.
struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
  SweepCallback(const World::Impl& worldImpl, std::uint32_t selfSlot, LayerMask layerMask,
                const btVector3& from, const btVector3& to)
      : ClosestConvexResultCallback(from, to),
        impl(worldImpl),
        self(selfSlot),
        mask(layerMask),
        dir((to - from).normalized()) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto slot = static_cast<std::uint32_t>(
        static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserIndex());
    if (slot == self) return false;
    const BodyRecord& r = impl.bodies[slot];
    if (!r.inWorld || r.desc.isTrigger || (mask & LayerBit(r.desc.layer)) == 0) return false;
    return !impl.Ignoring(self, slot);
  }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
    btVector3 n = normalInWorldSpace
                      ? result.m_hitNormalLocal
                      : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    if (n.dot(dir) >= -1e-3f) return 1;
    return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
  }

  const World::Impl& impl;
  std::uint32_t self;
  LayerMask mask;
  btVector3 dir;
};

// The deepest penetration of one other body into the capsule, as the push that frees the capsule.
struct PenetrationCallback : btCollisionWorld::ContactResultCallback {
  explicit PenetrationCallback(const btCollisionObject* body) : self(body) {}

  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    float distance = point.getDistance();
    if (distance >= -depth) return 0;
    depth = -distance;
    // The normal on B points from B toward A.
    push = wrap0->getCollisionObject() == self ? point.m_normalWorldOnB : -point.m_normalWorldOnB;
    return 0;
  }

  const btCollisionObject* self;
  float depth = 0;
  btVector3 push{0, 0, 0};
};

struct Mover {
  World::Impl& m;
  BodyRecord& body;
  std::uint32_t slot;
  const MoveParams& params;
  btMatrix3x3 basis;

  void Place(const Vec3& center) { body.rigid->getWorldTransform().setOrigin(ToBt(center)); }

  std::optional<SweepHit> Sweep(const Vec3& from, const Vec3& delta) {
    float length = glm::length(delta);
    if (length < kMinMove) return std::nullopt;
    btTransform start(basis, ToBt(from));
    btTransform end(basis, ToBt(from + delta));
    SweepCallback callback(m, slot, params.layerMask, start.getOrigin(), end.getOrigin());
    m.world.convexSweepTest(static_cast<const btConvexShape*>(body.shape.get()), start, end, callback);
    if (!callback.hasHit()) return std::nullopt;
    Vec3 n = FromBt(callback.m_hitNormalWorld);
    float nl = glm::length(n);
    return SweepHit{callback.m_closestHitFraction * length, nl > 0 ? n / nl : -delta / length,
                    FromBt(callback.m_hitPointWorld)};
  }

  Vec3 Depenetrate(Vec3 center) {
    for (int i = 0; i < kDepenetrationIterations; ++i) {
      Place(center);
      btVector3 aabbMin, aabbMax;
      body.rigid->getAabb(aabbMin, aabbMax);
      m.BoxCandidates(aabbMin, aabbMax);
      Vec3 push{0, 0, 0};
      for (std::uint32_t other : m.candidates) {
        if (other == slot) continue;
        BodyRecord& o = m.bodies[other];
        if (!o.inWorld || o.desc.isTrigger || (params.layerMask & LayerBit(o.desc.layer)) == 0 ||
            m.Ignoring(slot, other))
          continue;
        PenetrationCallback callback(body.rigid.get());
        m.world.contactPairTest(body.rigid.get(), o.rigid.get(), callback);
        if (callback.depth > 0) push += FromBt(callback.push) * callback.depth;
      }
      if (glm::length(push) < kMinMove) break;
      center += push;
    }
    return center;
  }
};

}  // namespace

std::optional<MoveResult> World::MoveCharacter(BodyId id, const Vec3& displacement,
                                               const MoveParams& params) {
  Impl& m = *impl_;
  BodyRecord* r = m.Find(id);
  if (!r || !r->inWorld || r->scaledShape.kind != ShapeKind::kCapsule) return std::nullopt;
  const Vec3 up = math::kUp;
  const float skin = std::clamp(std::isfinite(params.skinWidth) ? params.skinWidth : 0.0f, 0.001f, 0.5f);
  const float stepOffset = std::isfinite(params.stepOffset) ? std::max(params.stepOffset, 0.0f) : 0.0f;
  const float slopeDeg =
      std::isfinite(params.slopeLimitDeg) ? std::clamp(params.slopeLimitDeg, 0.0f, 90.0f) : 45;
  const float minGroundY = std::cos(slopeDeg * math::kDegToRad);
  Vec3 move = displacement;
  if (!std::isfinite(move.x) || !std::isfinite(move.y) || !std::isfinite(move.z)) move = Vec3(0);

  Mover mover{m, *r, id.slot, params, r->rigid->getWorldTransform().getBasis()};
  const float halfHeight = r->scaledShape.height / 2;
  const float halfSegment = halfHeight - r->scaledShape.radius;
  Vec3 center = mover.Depenetrate(FromBt(r->rigid->getWorldTransform().getOrigin()));
  const float footY = center.y - halfHeight;
  const bool wasGrounded = r->moverGrounded;

  MoveResult result;
  float rise = glm::dot(move, up);
  Vec3 across = move - up * rise;
  bool movesAcross = glm::length(across) > kMinMove;

  // Up: the step lift (only from the ground and when moving across), then the upward part of the move.
  float stepLift = movesAcross && wasGrounded ? stepOffset : 0.0f;
  float upward = stepLift + std::max(rise, 0.0f);
  float lifted = 0;
  if (upward > kMinMove) {
    std::optional<SweepHit> hit = mover.Sweep(center, up * upward);
    float moved = hit ? std::max(0.0f, hit->distance - skin) : upward;
    if (hit && rise > 0 && moved < upward) result.collidedAbove = true;
    center += up * moved;
    lifted = std::min(moved, stepLift);
  }

  // Across: slide along each plane met. A surface too steep to stand on, or met above the step height,
  // is a wall: its normal is laid flat so the slide never climbs it.
  Vec3 remaining = across;
  const Vec3 wish = movesAcross ? glm::normalize(across) : Vec3(0);
  for (int i = 0; i < kSlideIterations && glm::length(remaining) > kMinMove; ++i) {
    std::optional<SweepHit> hit = mover.Sweep(center, remaining);
    if (!hit) {
      center += remaining;
      break;
    }
    float length = glm::length(remaining);
    Vec3 dir = remaining / length;
    float moved = std::max(0.0f, hit->distance - skin);
    center += dir * moved;
    if (hit->point.y > center.y + halfSegment) {
      result.collidedAbove = true;
    } else if (hit->point.y >= center.y - halfSegment) {
      result.collidedSides = true;
    }
    Vec3 n = hit->normal;
    bool wall = n.y < minGroundY || hit->point.y > footY + stepOffset + skin;
    if (wall) {
      n.y = 0;
      float nl = glm::length(n);
      if (nl < 1e-4f) break;
      n /= nl;
    }
    remaining = dir * (length - moved);
    remaining -= n * glm::dot(remaining, n);
    if (glm::dot(remaining, wish) <= kMinMove) break;  // pushed back: wedged in a corner
  }

  // Down: undo the lift, take the downward part, and follow the ground when standing on it.
  float planned = lifted + std::max(-rise, 0.0f);
  float follow = wasGrounded && rise <= 0 ? stepOffset : 0.0f;
  bool grounded = false;
  if (rise <= 0 || lifted > 0) {
    std::optional<SweepHit> hit = mover.Sweep(center, -up * (planned + follow + 2 * skin));
    if (!hit) {
      center -= up * planned;
    } else if (hit->normal.y >= minGroundY) {
      center -= up * std::max(0.0f, hit->distance - skin);
      grounded = true;
    } else {
      // Too steep to stand on: fall as far as planned, then slide down along it for the rest.
      float down = std::min(std::max(0.0f, hit->distance - skin), planned);
      center -= up * down;
      if (hit->point.y >= center.y - halfSegment) result.collidedSides = true;
      Vec3 slide = -up * (planned - down);
      slide -= hit->normal * glm::dot(slide, hit->normal);
      if (glm::length(slide) > kMinMove) {
        std::optional<SweepHit> along = mover.Sweep(center, slide);
        float length = glm::length(slide);
        float moved = along ? std::max(0.0f, along->distance - skin) : length;
        center += slide / length * moved;
      }
    }
  }

  btTransform& t = r->rigid->getWorldTransform();
  t.setOrigin(ToBt(center));
  // A kinematic body keeps its interpolation transform, so the next step sees the move as motion.
  if (r->desc.motion != Motion::kKinematic) r->rigid->setInterpolationWorldTransform(t);
  m.world.updateSingleAabb(r->rigid.get());
  r->moverGrounded = grounded;
  result.grounded = grounded;
  result.position = m.PositionOf(*r);
  return result;
}

}  // namespace physics
