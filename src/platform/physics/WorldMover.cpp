// The kinematic capsule mover of physics::World.
//
// A move runs in three swept passes of the capsule (continuous sweeps, so nothing is skipped however
// long the displacement): up (the step offset, then any upward part of the move), sideways
// (sliding along what it meets, up to kSlideIterations planes), down (undoing the step lift, any
// downward part, and following the ground when the last move ended on it). The step lift lets the
// capsule pass over ledges up to the step offset; the down pass then sets it on top of them.
//
// The capsule stays upright, so a sweep of it against a sphere, an upright capsule or a box turned about
// Y alone is a sphere cast against that obstacle grown by the capsule's segment: exact and cheap, where
// Bullet's general sweep iterates towards the contact. A leaning capsule (the hit zones on a figure's
// bones lean with them) has an exact answer of its own; only tilted boxes fall back to Bullet's sweep.
// What may block a move is gathered from the broadphase once per move, not once per sweep.
#include "platform/physics/World.h"
#include "platform/physics/WorldImpl.h"

#include <algorithm>
#include <array>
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

// Bullet's sweep of the capsule against one obstacle the analytic sweep has no exact answer for (a box
// tilted off the vertical, a leaning capsule). Surfaces the capsule moves along or away from are passed
// over: after a slide the capsule rests a hair from the plane it slid on, and a sweep starting in
// contact with it must not report it at distance 0.
struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
  SweepCallback(const btVector3& from, const btVector3& to)
      : ClosestConvexResultCallback(from, to), dir((to - from).normalized()) {}

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
    btVector3 n = normalInWorldSpace
                      ? result.m_hitNormalLocal
                      : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    if (n.dot(dir) >= -1e-3f) return 1;
    return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
  }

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

// Where on the obstacle itself a contact found on its grown shape lies: the grown shape's surface point
// taken back onto the obstacle along the contact normal.
Vec3 ContactOnObstacle(const PlacedShape& shape, const Vec3& grownPoint, const Vec3& normal) {
  switch (shape.kind) {
    case ShapeKind::kSphere:
      return shape.center + normal * shape.radius;
    case ShapeKind::kCapsule: {
      Vec3 a = shape.center - shape.axes[1] * shape.halfSegment;
      Vec3 ab = shape.axes[1] * (2 * shape.halfSegment);
      float l2 = glm::dot(ab, ab);
      float s = l2 > 0 ? std::clamp(glm::dot(grownPoint - a, ab) / l2, 0.0f, 1.0f) : 0.0f;
      return a + ab * s + normal * shape.radius;
    }
    case ShapeKind::kBox:
      return shape.ClosestPoint(grownPoint);
  }
  return grownPoint;
}

struct Mover {
  World::Impl& m;
  BodyRecord& body;
  std::uint32_t slot;
  const MoveParams& params;
  btMatrix3x3 basis;

  float radius;       // of the capsule
  float segmentHalf;  // half the distance between its cap centres
  btVector3 regionMin{0, 0, 0}, regionMax{0, 0, 0};
  bool gathered = false;

  void Place(const Vec3& center) { body.rigid->getWorldTransform().setOrigin(ToBt(center)); }

  bool Blocks(std::uint32_t other) const {
    if (other == slot) return false;
    const BodyRecord& o = m.bodies[other];
    return o.inWorld && !o.desc.isTrigger && (params.layerMask & LayerBit(o.desc.layer)) != 0 &&
           !m.Ignoring(slot, other);
  }

  // Collects what may block the capsule within the box, once for all the sweeps of a move that stay
  // inside it: nothing but the mover itself moves during a move.
  void Gather(btVector3 lo, btVector3 hi) {
    regionMin = lo;
    regionMax = hi;
    gathered = true;
    m.BoxCandidates(lo, hi);
    m.obstacles.clear();
    for (std::uint32_t other : m.candidates) {
      if (!Blocks(other)) continue;
      World::Impl::Obstacle& o = m.obstacles.emplace_back();
      o.slot = other;
      btVector3 boundsMin, boundsMax;
      m.bodies[other].rigid->getAabb(boundsMin, boundsMax);
      const Vec3 half(radius, segmentHalf + radius, radius);
      o.reachMin = FromBt(boundsMin) - half;
      o.reachMax = FromBt(boundsMax) + half;
    }
  }

  // Places an obstacle's shapes when a test first needs them (nothing moves but the mover during a move).
  void Prepare(World::Impl::Obstacle& o) const {
    if (o.placed) return;
    o.placed = true;
    o.shape = m.Placed(m.bodies[o.slot]);
    std::optional<PlacedShape> grown = o.shape.GrownUpright(segmentHalf);
    o.exact = grown.has_value();
    if (grown) o.grown = *grown;
    o.leaning = !o.exact && o.shape.kind == ShapeKind::kCapsule;
  }

  // The overlap of a prepared exact or leaning obstacle with the capsule centred at `center`.
  const std::optional<PlacedShape::Push>& PenetrationAt(World::Impl::Obstacle& o, const Vec3& center) const {
    if (o.pushKnown && o.pushAt == center) return o.push;
    o.push = o.leaning ? o.shape.UprightCapsulePenetration(center, segmentHalf, radius)
                       : o.grown.SpherePenetration(center, radius);
    o.pushKnown = true;
    o.pushAt = center;
    return o.push;
  }

  // The capsule's bounds at `center`, grown by `margin` on every side.
  void Bounds(const Vec3& center, float margin, btVector3& lo, btVector3& hi) const {
    Bounds(center, Vec3(margin), lo, hi);
  }
  // The same grown by `margin` per axis.
  void Bounds(const Vec3& center, const Vec3& margin, btVector3& lo, btVector3& hi) const {
    Vec3 half = Vec3(radius, segmentHalf + radius, radius) + margin;
    lo = ToBt(center - half);
    hi = ToBt(center + half);
  }

  // Gathers for a move from `center` that travels at most `reach` along each axis.
  void GatherAround(const Vec3& center, const Vec3& reach) {
    btVector3 lo, hi;
    Bounds(center, reach + Vec3(0.05f), lo, hi);
    Gather(lo, hi);
  }

  std::optional<SweepHit> Sweep(const Vec3& from, const Vec3& delta) {
    float length = glm::length(delta);
    if (length < kMinMove) return std::nullopt;
    const Vec3 dir = delta / length;
    // Swept bounds outside the gathered region (a move longer than planned) gather again around them.
    btVector3 lo, hi, lo2, hi2;
    Bounds(from, 0.01f, lo, hi);
    Bounds(from + delta, 0.01f, lo2, hi2);
    lo.setMin(lo2);
    hi.setMax(hi2);
    if (!gathered || lo.x() < regionMin.x() || lo.y() < regionMin.y() || lo.z() < regionMin.z() ||
        hi.x() > regionMax.x() || hi.y() > regionMax.y() || hi.z() > regionMax.z())
      Gather(lo - btVector3(0.5f, 0.5f, 0.5f), hi + btVector3(0.5f, 0.5f, 0.5f));

    std::optional<SweepHit> best;
    auto keep = [&](float distance, const Vec3& normal, const Vec3& point) {
      if (!best || distance < best->distance) best = SweepHit{distance, normal, point};
    };
    const Vec3 to = from + delta;
    const Vec3 pathMin = glm::min(from, to);
    const Vec3 pathMax = glm::max(from, to);
    bool placed = false;
    for (World::Impl::Obstacle& o : m.obstacles) {
      if (glm::any(glm::lessThan(pathMax, o.reachMin)) || glm::any(glm::greaterThan(pathMin, o.reachMax)))
        continue;
      Prepare(o);
      if (o.leaning) {
        if (const auto& push = PenetrationAt(o, from)) {
          if (glm::dot(push->direction, dir) < -1e-3f)
            keep(0, push->direction,
                 ContactOnObstacle(o.shape, from - push->direction * radius, push->direction));
          continue;
        }
        std::optional<PlacedShape::Hit> h =
            o.shape.UprightCapsuleCastApart(from, segmentHalf, radius, dir, length);
        if (h && glm::dot(h->normal, dir) < -1e-3f) keep(h->distance, h->normal, h->point);
        continue;
      }
      if (!o.exact) {
        if (!placed) {
          Place(from);
          placed = true;
        }
        FallbackSweep(o.slot, from, delta, length, keep);
        continue;
      }
      // Already touching at the start: a hit at once unless the move leaves or runs along the surface.
      if (const auto& push = PenetrationAt(o, from)) {
        if (glm::dot(push->direction, dir) < -1e-3f)
          keep(0, push->direction,
               ContactOnObstacle(o.shape, from - push->direction * radius, push->direction));
        continue;
      }
      std::optional<PlacedShape::Hit> h = o.grown.SphereCast(from, radius, dir, length);
      if (!h || glm::dot(h->normal, dir) >= -1e-3f) continue;
      keep(h->distance, h->normal, ContactOnObstacle(o.shape, h->point, h->normal));
    }
    return best;
  }

  template <typename Keep>
  void FallbackSweep(std::uint32_t other, const Vec3& from, const Vec3& delta, float length, Keep& keep) {
    btTransform start(basis, ToBt(from));
    btTransform end(basis, ToBt(from + delta));
    SweepCallback callback(start.getOrigin(), end.getOrigin());
    BodyRecord& o = m.bodies[other];
    btCollisionWorld::objectQuerySingle(static_cast<const btConvexShape*>(body.shape.get()), start, end,
                                        o.rigid.get(), o.shape.get(), o.rigid->getWorldTransform(), callback,
                                        0);
    if (!callback.hasHit()) return;
    Vec3 n = FromBt(callback.m_hitNormalWorld);
    float nl = glm::length(n);
    keep(callback.m_closestHitFraction * length, nl > 0 ? n / nl : -delta / length,
         FromBt(callback.m_hitPointWorld));
  }

  // Moves `length` along the unit `dir` unless a solid comes within `skin` of the capsule on the way;
  // then stops `skin` short of it. The sweep reaches `skin` past the move, so the gap is kept even
  // when the move ends just short of a surface (a contact at the very end of a sweep is no hit).
  struct Travel {
    float moved = 0;
    std::optional<SweepHit> hit;
  };
  Travel Advance(const Vec3& from, const Vec3& dir, float length, float skin) {
    if (length < kMinMove) return {};
    std::optional<SweepHit> hit = Sweep(from, dir * (length + skin));
    if (!hit) return {length, std::nullopt};
    return {std::clamp(hit->distance - skin, 0.0f, length), hit};
  }

  // What lies within reach of a stand at `center`, whose down sweep reaches `depth` below the capsule:
  // the obstacles that come near the capsule so lengthened, digested by slot, generation and version.
  // Nothing when a dynamic body is among them (the step moves it without a version).
  struct Near {
    std::uint32_t count = 0;
    std::uint64_t digest = 0;
  };
  std::optional<Near> NearStand(const Vec3& center, float depth) {
    constexpr float kMargin = 0.02f;
    const float half = segmentHalf + depth / 2;
    const Vec3 mid = center - Vec3(0, depth / 2, 0);
    const float wide = radius + kMargin;
    const Vec3 extent(wide, half + wide, wide);
    m.BoxCandidates(ToBt(mid - extent), ToBt(mid + extent));
    Near near;
    for (std::uint32_t other : m.candidates) {
      if (!Blocks(other)) continue;
      const BodyRecord& o = m.bodies[other];
      if (o.desc.motion == Motion::kDynamic) return std::nullopt;
      const PlacedShape shape = m.Placed(o);
      bool within = true;  // a tilted box counts whenever its bounds do
      if (std::optional<PlacedShape> grown = shape.GrownUpright(half))
        within = grown->SpherePenetration(mid, wide).has_value();
      else if (shape.kind == ShapeKind::kCapsule)
        within = shape.UprightCapsulePenetration(mid, half, wide).has_value();
      if (!within) continue;
      ++near.count;
      std::uint64_t x =
          (std::uint64_t{other} << 32 | o.generation) ^ (std::uint64_t{o.version} * 0x9E3779B97F4A7C15ull);
      x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
      x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
      near.digest += x ^ (x >> 31);
    }
    return near;
  }

  // Pushes the capsule out of whatever has come to overlap it (something moved into it, or it was
  // placed there). Only overlapping obstacles cost more than the gathering itself.
  // The sweeps that follow use the same gathering when nothing pushed the capsule: `reach` is how far
  // they may take it.
  Vec3 Depenetrate(Vec3 center, float skin, const Vec3& reach) {
    for (int i = 0; i < kDepenetrationIterations; ++i) {
      if (!gathered) GatherAround(center, reach);
      Vec3 push{0, 0, 0};
      bool placed = false;
      for (World::Impl::Obstacle& o : m.obstacles) {
        if (glm::any(glm::lessThan(center, o.reachMin)) || glm::any(glm::greaterThan(center, o.reachMax)))
          continue;
        Prepare(o);
        if (o.exact || o.leaning) {
          if (const auto& p = PenetrationAt(o, center)) push += p->direction * (p->depth + 0.5f * skin);
          continue;
        }
        if (!placed) {
          Place(center);
          placed = true;
        }
        PenetrationCallback callback(body.rigid.get());
        m.world.contactPairTest(body.rigid.get(), m.bodies[o.slot].rigid.get(), callback);
        if (callback.depth > 0) push += FromBt(callback.push) * (callback.depth + 0.5f * skin);
      }
      if (glm::length(push) < kMinMove) break;
      center += push;
      gathered = false;  // gather again around where the push took it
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

  const float halfHeight = std::max(r->scaledShape.height / 2, r->scaledShape.radius);
  const float halfSegment = halfHeight - r->scaledShape.radius;
  Mover mover{
      m, *r, id.slot, params, r->rigid->getWorldTransform().getBasis(), r->scaledShape.radius, halfSegment};
  const bool wasGrounded = r->moverGrounded;
  const float rise = glm::dot(move, up);
  const Vec3 across = move - up * rise;
  const bool movesAcross = glm::length(across) > kMinMove;

  // A stand (grounded, no move across, none upward, no deeper than the ground it follows) from where the
  // last stand left the capsule untouched ends there again unless something within its reach changed.
  const btVector3 startOrigin = r->rigid->getWorldTransform().getOrigin();
  const MoveParams used{
      .stepOffset = stepOffset, .slopeLimitDeg = slopeDeg, .skinWidth = skin, .layerMask = params.layerMask};
  std::optional<Mover::Near> near;
  if (wasGrounded && !movesAcross && rise <= 0 && -rise <= stepOffset)
    near = mover.NearStand(FromBt(startOrigin), 2 * stepOffset + 4 * skin + 0.1f);
  BodyRecord::Rest& rest = r->rest;
  if (near && rest.valid && rest.origin == startOrigin && rest.selfVersion == r->version &&
      rest.count == near->count && rest.digest == near->digest && rest.params.stepOffset == used.stepOffset &&
      rest.params.slopeLimitDeg == used.slopeLimitDeg && rest.params.skinWidth == used.skinWidth &&
      rest.params.layerMask == used.layerMask) {
    MoveResult same = rest.result;
    same.position = m.PositionOf(*r);
    return same;
  }

  // Every sweep below stays within this reach of the start; the mover gathers again if one does not.
  // Across, the slides travel no farther than the move itself; up and down, the step lift and the
  // ground followed add to it. A box no wider than that keeps a crowd's neighbours out of the gathering.
  const float acrossReach = glm::length(across) + 2 * skin;
  const float upReach = std::abs(rise) + 2 * stepOffset + 4 * skin;
  Vec3 center = mover.Depenetrate(FromBt(startOrigin), skin, Vec3(acrossReach, upReach, acrossReach));
  const float footY = center.y - halfHeight;

  // Whether a contact is ground to stand on. Touching the edge of a ledge, the capsule's round bottom
  // reports a tilted normal; the surface just beyond the contact decides instead.
  const std::array<BodyId, 1> self{id};
  auto walkable = [&](const SweepHit& hit, const Vec3& at) {
    if (hit.normal.y >= minGroundY) return true;
    if (hit.point.y >= at.y - halfSegment) return false;  // not under the capsule's bottom cap
    Vec3 out = hit.point - at;
    out.y = 0;
    float len = glm::length(out);
    out = len > 1e-4f ? out / len : Vec3(0);
    std::optional<RaycastHit> below = Raycast({.origin = hit.point + out * 0.01f + up * 0.05f,
                                               .direction = -up,
                                               .maxDistance = 0.1f,
                                               .layerMask = params.layerMask,
                                               .ignore = self});
    return below && below->normal.y >= minGroundY;
  };

  const Vec3 wish = movesAcross ? glm::normalize(across) : Vec3(0);
  const float stepTop = footY + stepOffset + skin;  // highest contact a step may stand on

  struct Attempt {
    Vec3 center;
    MoveResult result;
    bool landedTooHigh = false;  // the step lift set the capsule on something above the step offset
  };
  auto attempt = [&](Vec3 at, float stepLift) {
    Attempt a{at, {}, false};
    MoveResult& res = a.result;
    Vec3& c = a.center;

    // Up: the step lift, then the upward part of the move.
    float upward = stepLift + std::max(rise, 0.0f);
    float lifted = 0;
    if (upward > kMinMove) {
      Mover::Travel travel = mover.Advance(c, up, upward, skin);
      if (travel.hit && rise > 0) res.collidedAbove = true;
      c += up * travel.moved;
      lifted = std::min(travel.moved, stepLift);
    }

    // Across: slide along each plane met. A surface too steep to stand on, or met above the step
    // height, is a wall: its normal is laid flat so the slide never climbs it.
    Vec3 remaining = across;
    for (int i = 0; i < kSlideIterations && glm::length(remaining) > kMinMove; ++i) {
      float length = glm::length(remaining);
      Vec3 dir = remaining / length;
      Mover::Travel travel = mover.Advance(c, dir, length, skin);
      c += dir * travel.moved;
      if (!travel.hit) break;
      const SweepHit& hit = *travel.hit;
      if (hit.point.y > c.y + halfSegment) {
        res.collidedAbove = true;
      } else if (hit.point.y >= c.y - halfSegment) {
        res.collidedSides = true;
      }
      Vec3 n = hit.normal;
      if (hit.point.y > stepTop || !walkable(hit, c)) {
        n.y = 0;
        float nl = glm::length(n);
        if (nl < 1e-4f) break;
        n /= nl;
      }
      remaining = dir * (length - travel.moved);
      remaining -= n * glm::dot(remaining, n);
      if (glm::dot(remaining, wish) <= kMinMove) break;  // pushed back: wedged in a corner
    }

    // Down: undo the lift, take the downward part, and follow the ground when standing on it.
    float planned = lifted + std::max(-rise, 0.0f);
    float follow = wasGrounded && rise <= 0 ? stepOffset : 0.0f;
    if (rise > 0 && lifted == 0) return a;
    std::optional<SweepHit> hit = mover.Sweep(c, -up * (planned + follow + 2 * skin));
    if (!hit) {
      c -= up * planned;
      return a;
    }
    float drop = std::max(0.0f, hit->distance - skin);
    if (walkable(*hit, c - up * drop)) {
      if (lifted > 0 && hit->point.y > stepTop) a.landedTooHigh = true;
      c -= up * drop;
      res.grounded = true;
      return a;
    }
    // Too steep to stand on: fall as far as planned, then slide down along it for the rest.
    float down = std::min(drop, planned);
    c -= up * down;
    if (hit->point.y >= c.y - halfSegment) res.collidedSides = true;
    Vec3 slide = -up * (planned - down);
    slide -= hit->normal * glm::dot(slide, hit->normal);
    float length = glm::length(slide);
    if (length > kMinMove) c += slide / length * mover.Advance(c, slide / length, length, skin).moved;
    return a;
  };

  // The step lift applies only from the ground and when moving across. Lifted, the round bottom can
  // come down on the edge of a ledge taller than the step; that move is redone without the lift.
  Attempt done = attempt(center, movesAcross && wasGrounded ? stepOffset : 0.0f);
  if (done.landedTooHigh) done = attempt(center, 0);
  center = done.center;
  MoveResult result = done.result;
  const bool grounded = result.grounded;

  btTransform& t = r->rigid->getWorldTransform();
  t.setOrigin(ToBt(center));
  // A kinematic body keeps its interpolation transform, so the next step sees the move as motion.
  if (r->desc.motion != Motion::kKinematic) r->rigid->setInterpolationWorldTransform(t);
  m.world.updateSingleAabb(r->rigid.get());
  r->moverGrounded = grounded;
  result.position = m.PositionOf(*r);
  const bool still = t.getOrigin() == startOrigin;
  if (!still) m.Touch(*r);
  rest.valid = near && still && grounded;
  if (rest.valid) {
    rest.origin = startOrigin;
    rest.params = used;
    rest.selfVersion = r->version;
    rest.count = near->count;
    rest.digest = near->digest;
    rest.result = result;
  }
  return result;
}

}  // namespace physics
