// Casts and overlaps of physics::World: Bullet's broadphase picks the candidates, PlacedShape decides.
#include "platform/physics/World.h"
#include "platform/physics/WorldImpl.h"

#include <algorithm>
#include <cmath>

namespace physics {
namespace {

using math::Vec3;

bool Finite(const Vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Turns a broadphase proxy back into an index into `bodies`. This relies on each proxy's client
// object being a btCollisionObject whose user index holds the body's slot.
std::uint32_t SlotOf(const btBroadphaseProxy* proxy) {
  return static_cast<std::uint32_t>(
      static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserIndex());
}

// Only gathers slots; layer, trigger and shape tests run after the traversal, over the finished
// list.
struct RayCollector : btBroadphaseRayCallback {
  std::vector<std::uint32_t>* out = nullptr;
  bool process(const btBroadphaseProxy* proxy) override {
    out->push_back(SlotOf(proxy));
    return true;
  }
};

struct BoxCollector : btBroadphaseAabbCallback {
  std::vector<std::uint32_t>* out = nullptr;
  bool process(const btBroadphaseProxy* proxy) override {
    out->push_back(SlotOf(proxy));
    return true;
  }
};

// A cast's unit direction and reach, or nullopt when the cast can hit nothing.
struct Ray {
  Vec3 direction;
  float length;
};
// Normalises the direction, so its length never scales the reach: direction (0, 0, 5) with
// maxDistance 10 gives (0, 0, 1) and length 10. A reach of 0 is still a valid cast.
std::optional<Ray> MakeRay(const Vec3& origin, const Vec3& direction, float maxDistance) {
  float len = glm::length(direction);
  // A NaN or infinite direction component shows up in `len`, so the direction needs no check of
  // its own. A NaN maxDistance must be caught here, because it would pass through std::min and the
  // `reach < 0` test below.
  if (!Finite(origin) || !std::isfinite(len) || !(len > 1e-12f) || std::isnan(maxDistance))
    return std::nullopt;
  // An infinite maxDistance is allowed and becomes kMaxCastDistance, which keeps the ray's end
  // point computable.
  float reach = std::min(maxDistance, World::kMaxCastDistance);
  if (reach < 0) return std::nullopt;
  return Ray{direction / len, reach};
}

// Equal distances are ordered by slot, so results don't depend on the order in which the
// broadphase reports bodies: at distance 2, slot 3 comes before slot 7.
bool Closer(const RaycastHit& a, const RaycastHit& b) {
  return a.distance < b.distance || (a.distance == b.distance && a.body.slot < b.body.slot);
}

// The world has no setting of its own for kUseGlobal (the PhysicsModule resolves it before it asks), so
// only an explicit kCollide reaches trigger volumes here.
bool HitsTriggers(QueryTriggerInteraction triggers) {
  return triggers == QueryTriggerInteraction::kCollide;
}

}  // namespace

PlacedShape World::Impl::Placed(const BodyRecord& r) const {
  const btTransform& t = r.rigid->getWorldTransform();
  const btMatrix3x3& basis = t.getBasis();
  PlacedShape p;
  p.kind = r.scaledShape.kind;
  p.center = FromBt(t.getOrigin());
  // Bullet indexes the matrix by row first, so each column is picked out by hand; column `col` is
  // the body's local axis in world space.
  for (int col = 0; col < 3; ++col)
    p.axes[col] = Vec3(basis[0][col], basis[1][col], basis[2][col]);
  p.halfExtents = r.scaledShape.halfExtents;
  p.radius = r.scaledShape.radius;
  // A capsule's height includes both round caps, so height 2 with radius 0.5 leaves a half segment
  // of 1 - 0.5 = 0.5.
  p.halfSegment =
      r.scaledShape.kind == ShapeKind::kCapsule ? r.scaledShape.height / 2 - r.scaledShape.radius : 0;
  return p;
}

// Cheap filters that run before the shape is placed and tested. The ignore list is searched
// linearly for each candidate that gets that far, so it is best kept short.
bool World::Impl::Accepts(std::uint32_t slot, LayerMask mask, bool hitTriggers,
                          std::span<const BodyId> ignore) const {
  const BodyRecord& r = bodies[slot];
  if (!r.inWorld || (mask & LayerBit(r.desc.layer)) == 0) return false;
  if (r.desc.isTrigger && !hitTriggers) return false;
  BodyId id = IdOf(slot);
  return std::find(ignore.begin(), ignore.end(), id) == ignore.end();
}

// Refills the shared `candidates` list, so a caller must finish with it before another query on
// the same world starts. `dir` must have unit length, and `extent` is the radius of a swept
// sphere, or 0 for a plain ray.
void World::Impl::RayCandidates(const Vec3& from, const Vec3& dir, float length, float extent) {
  candidates.clear();
  RayCollector collector;
  collector.out = &candidates;
  for (int i = 0; i < 3; ++i) {
    // A zero component gets a huge inverse instead of a division by zero. Direction (0, 0, -1)
    // yields inverses (large, large, -1) and signs (0, 0, 1).
    collector.m_rayDirectionInverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
    collector.m_signs[i] = collector.m_rayDirectionInverse[i] < 0;
  }
  collector.m_lambda_max = length;
  // Widens the tested boxes by the radius on every side, so a body the sphere merely grazes is
  // listed although the centre line misses its box.
  btVector3 grow(extent, extent, extent);
  broadphase.rayTest(ToBt(from), ToBt(from + dir * length), collector, -grow, grow);
}

void World::Impl::BoxCandidates(const btVector3& aabbMin, const btVector3& aabbMax) {
  candidates.clear();
  BoxCollector collector;
  collector.out = &candidates;
  broadphase.aabbTest(aabbMin, aabbMax, collector);
}

// Candidates come in no promised distance order, so the loop tests them all and keeps the closest
// rather than stopping at the first hit.
std::optional<RaycastHit> World::Raycast(const RayQuery& query) const {
  Impl& m = *impl_;
  std::optional<Ray> ray = MakeRay(query.origin, query.direction, query.maxDistance);
  if (!ray) return std::nullopt;
  m.RayCandidates(query.origin, ray->direction, ray->length, 0);
  std::optional<RaycastHit> best;
  for (std::uint32_t slot : m.candidates) {
    if (!m.Accepts(slot, query.layerMask, HitsTriggers(query.triggers), query.ignore)) continue;
    const BodyRecord& r = m.bodies[slot];
    auto h = m.Placed(r).Raycast(query.origin, ray->direction, ray->length);
    if (!h) continue;
    RaycastHit hit{h->point, h->normal, h->distance, m.IdOf(slot), r.desc.userData};
    if (!best || Closer(hit, *best)) best = hit;
  }
  return best;
}

std::vector<RaycastHit> World::RaycastAll(const RayQuery& query) const {
  std::vector<RaycastHit> hits;
  RaycastAll(query, hits);
  return hits;
}

std::size_t World::RaycastAll(const RayQuery& query, std::vector<RaycastHit>& out) const {
  Impl& m = *impl_;
  // Cleared before the query is checked, so a rejected query leaves an empty list and not the
  // previous results.
  out.clear();
  std::optional<Ray> ray = MakeRay(query.origin, query.direction, query.maxDistance);
  if (!ray) return 0;
  m.RayCandidates(query.origin, ray->direction, ray->length, 0);
  for (std::uint32_t slot : m.candidates) {
    if (!m.Accepts(slot, query.layerMask, HitsTriggers(query.triggers), query.ignore)) continue;
    const BodyRecord& r = m.bodies[slot];
    if (auto h = m.Placed(r).Raycast(query.origin, ray->direction, ray->length))
      out.push_back({h->point, h->normal, h->distance, m.IdOf(slot), r.desc.userData});
  }
  std::sort(out.begin(), out.end(), Closer);
  return out.size();
}

std::optional<RaycastHit> World::SphereCast(const SphereCastQuery& query) const {
  Impl& m = *impl_;
  // Written as a negated comparison so that a NaN radius is refused along with negative ones.
  if (!(query.radius >= 0) || !std::isfinite(query.radius)) return std::nullopt;
  // A sphere of radius 0 is a ray, so it takes the Raycast path and gives identical results.
  if (query.radius == 0) {
    return Raycast({.origin = query.origin,
                    .direction = query.direction,
                    .maxDistance = query.maxDistance,
                    .layerMask = query.layerMask,
                    .triggers = query.triggers,
                    .ignore = query.ignore});
  }
  std::optional<Ray> ray = MakeRay(query.origin, query.direction, query.maxDistance);
  if (!ray) return std::nullopt;
  m.RayCandidates(query.origin, ray->direction, ray->length, query.radius);
  std::optional<RaycastHit> best;
  for (std::uint32_t slot : m.candidates) {
    if (!m.Accepts(slot, query.layerMask, HitsTriggers(query.triggers), query.ignore)) continue;
    const BodyRecord& r = m.bodies[slot];
    auto h = m.Placed(r).SphereCast(query.origin, query.radius, ray->direction, ray->length);
    if (!h) continue;
    RaycastHit hit{h->point, h->normal, h->distance, m.IdOf(slot), r.desc.userData};
    if (!best || Closer(hit, *best)) best = hit;
  }
  return best;
}

// Passes the unnormalised difference as the direction, since MakeRay normalises it, and the
// segment's length as the reach: (0, 0, 0) to (0, 3, 4) casts 5 units.
std::optional<RaycastHit> World::Linecast(const LineQuery& query) const {
  Vec3 delta = query.to - query.from;
  float length = glm::length(delta);
  // Nearly coincident end points give no dependable direction, so they count as no hit.
  if (!(length > 1e-6f)) return std::nullopt;
  return Raycast({.origin = query.from,
                  .direction = delta,
                  .maxDistance = length,
                  .layerMask = query.layerMask,
                  .triggers = query.triggers,
                  .ignore = query.ignore});
}

// Layers outside the mask add nothing, so changes there leave a memo usable. With counts 4 and 7
// in the mask the stamp is 11, and one more change makes it 12.
std::uint64_t World::LayerStamp(LayerMask mask) const {
  // A sum of counts that only grow changes whenever one of them does.
  std::uint64_t stamp = 0;
  for (int layer = 0; layer < kLayerCount; ++layer)
    if (mask & LayerBit(layer)) stamp += impl_->layerVersions[static_cast<std::size_t>(layer)];
  return stamp;
}

// Repeats the cast only when the query or the stamp of its layers differs from the remembered one.
// Misses are remembered too. Ignored ids are compared in order, so the same ids rearranged cause a
// new cast.
std::optional<RaycastHit> World::Linecast(const LineQuery& query, LineMemo& memo) const {
  const std::uint64_t stamp = LayerStamp(query.layerMask);
  if (memo.valid_ && memo.stamp_ == stamp && memo.query_.from == query.from && memo.query_.to == query.to &&
      memo.query_.layerMask == query.layerMask && memo.query_.triggers == query.triggers &&
      std::equal(memo.ignore_.begin(), memo.ignore_.end(), query.ignore.begin(), query.ignore.end()))
    return memo.hit_;
  memo.hit_ = Linecast(query);
  memo.query_ = query;
  // The span refers to memory owned by the caller, which may be gone by the next call. The memo
  // drops it and keeps its own copy of the ids in `ignore_`.
  memo.query_.ignore = {};
  memo.ignore_.assign(query.ignore.begin(), query.ignore.end());
  memo.stamp_ = stamp;
  memo.valid_ = true;
  return memo.hit_;
}

std::optional<RaycastHit> World::Linecast(const Vec3& from, const Vec3& to, LayerMask layerMask) const {
  return Linecast(LineQuery{.from = from, .to = to, .layerMask = layerMask});
}

std::vector<BodyId> World::OverlapSphere(const OverlapQuery& query) const {
  std::vector<BodyId> found;
  OverlapSphere(query, found);
  return found;
}

std::size_t World::OverlapSphere(const OverlapQuery& query, std::vector<BodyId>& out) const {
  Impl& m = *impl_;
  out.clear();
  if (!Finite(query.center) || !(query.radius >= 0) || !std::isfinite(query.radius)) return 0;
  btVector3 grow(query.radius, query.radius, query.radius);
  // The box around the sphere is only a first sieve: for radius 1 at the origin, a tiny body at
  // (0.9, 0.9, 0.9) is inside the box but about 1.56 away, so OverlapsSphere drops it.
  m.BoxCandidates(ToBt(query.center) - grow, ToBt(query.center) + grow);
  for (std::uint32_t slot : m.candidates) {
    if (!m.Accepts(slot, query.layerMask, HitsTriggers(query.triggers), query.ignore)) continue;
    if (m.Placed(m.bodies[slot]).OverlapsSphere(query.center, query.radius)) out.push_back(m.IdOf(slot));
  }
  // Sorting by slot makes the order independent of the broadphase's traversal.
  std::sort(out.begin(), out.end(), [](BodyId a, BodyId b) { return a.slot < b.slot; });
  return out.size();
}

// Asks about one named body, so no layer, trigger or ignore filter applies; an id that Find does
// not resolve gives nullopt.
std::optional<Vec3> World::ClosestPoint(BodyId id, const Vec3& point) const {
  const BodyRecord* r = impl_->Find(id);
  if (!r || !Finite(point)) return std::nullopt;
  return impl_->Placed(*r).ClosestPoint(point);
}

}  // namespace physics
