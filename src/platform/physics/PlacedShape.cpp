#include "platform/physics/PlacedShape.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace physics {
namespace {

using math::Vec3;
constexpr float kInf = std::numeric_limits<float>::infinity();

struct LocalHit {
  float t = kInf;
  Vec3 normal{0, 1, 0};
};

// Entry of a ray into a sphere, for an origin outside it.
std::optional<LocalHit> RaySphere(const Vec3& o, const Vec3& d, const Vec3& c, float r) {
  Vec3 m = o - c;
  float b = glm::dot(m, d);
  float k = glm::dot(m, m) - r * r;
  if (k > 0 && b > 0) return std::nullopt;  // outside and heading away
  float disc = b * b - k;
  if (disc < 0) return std::nullopt;
  float t = std::max(0.0f, -b - std::sqrt(disc));
  Vec3 n = o + d * t - c;
  float len = glm::length(n);
  return LocalHit{t, len > 0 ? n / len : -d};
}

// Entry of a ray into the capsule around segment a-b, for an origin outside it. The capsule is the
// union of its cylinder and two end spheres, and for an origin outside all of them the first entry
// into the union is the earliest entry into any member (entries through the cylinder's flat ends lie
// inside the end spheres, so testing the side is enough).
std::optional<LocalHit> RayCapsule(const Vec3& o, const Vec3& d, const Vec3& a, const Vec3& b, float r) {
  Vec3 ab = b - a;
  float len = glm::length(ab);
  if (len < 1e-6f) return RaySphere(o, d, a, r);
  Vec3 u = ab / len;
  Vec3 m = o - a;
  float md = glm::dot(m, u);
  float dd = glm::dot(d, u);
  Vec3 mPerp = m - u * md;
  Vec3 dPerp = d - u * dd;
  LocalHit best;
  float qa = glm::dot(dPerp, dPerp);
  if (qa > 1e-12f) {
    float qb = glm::dot(mPerp, dPerp);
    float qc = glm::dot(mPerp, mPerp) - r * r;
    float disc = qb * qb - qa * qc;
    if (disc >= 0) {
      float t = (-qb - std::sqrt(disc)) / qa;
      float s = md + t * dd;
      if (t >= 0 && s >= 0 && s <= len) {
        Vec3 n = mPerp + dPerp * t;
        float nl = glm::length(n);
        best = {t, nl > 0 ? n / nl : -d};
      }
    }
  }
  for (const Vec3& c : {a, b}) {
    if (auto h = RaySphere(o, d, c, r); h && h->t < best.t) best = *h;
  }
  if (best.t == kInf) return std::nullopt;
  return best;
}

// Entry of a ray into the axis-aligned box [-he, he], for an origin outside it (slab test).
std::optional<LocalHit> RayBox(const Vec3& o, const Vec3& d, const Vec3& he) {
  float tEnter = -kInf;
  float tExit = kInf;
  int axis = -1;
  float sign = 0;
  for (int i = 0; i < 3; ++i) {
    if (std::abs(d[i]) < 1e-12f) {
      if (o[i] < -he[i] || o[i] > he[i]) return std::nullopt;
      continue;
    }
    float inv = 1.0f / d[i];
    float t1 = (-he[i] - o[i]) * inv;
    float t2 = (he[i] - o[i]) * inv;
    float s = -1;  // heading +axis enters through the -axis face
    if (t1 > t2) {
      std::swap(t1, t2);
      s = 1;
    }
    if (t1 > tEnter) {
      tEnter = t1;
      axis = i;
      sign = s;
    }
    tExit = std::min(tExit, t2);
    if (tEnter > tExit) return std::nullopt;
  }
  if (axis < 0 || tEnter < 0) return std::nullopt;  // inside, or the box lies behind
  Vec3 n{0, 0, 0};
  n[axis] = sign;
  return LocalHit{tEnter, n};
}

float DistanceToSegment2(const Vec3& p, const Vec3& a, const Vec3& b) {
  Vec3 ab = b - a;
  float l2 = glm::dot(ab, ab);
  float s = l2 > 0 ? std::clamp(glm::dot(p - a, ab) / l2, 0.0f, 1.0f) : 0.0f;
  Vec3 q = a + ab * s;
  return glm::dot(p - q, p - q);
}

// Whether the point moving `maxDistance` along the unit `direction` from `origin` passes farther than
// `reach` from `center` all the way: then it enters nothing that lies within `reach` of `center`. The
// slack keeps a contact the exact tests find at the very edge of that ball (rounding) from being missed.
bool PassesClear(const Vec3& origin, const Vec3& direction, float maxDistance, const Vec3& center,
                 float reach) {
  if (!std::isfinite(maxDistance)) return false;
  const float slack = 1e-3f * (reach + maxDistance) + 1e-4f;
  const float r = reach + slack;
  return DistanceToSegment2(center, origin, origin + direction * maxDistance) > r * r;
}

// The parameters (0..1) of the closest points of segments p1-q1 and p2-q2.
void ClosestOnSegments(const Vec3& p1, const Vec3& q1, const Vec3& p2, const Vec3& q2, float& s, float& t) {
  constexpr float kTiny = 1e-12f;
  const Vec3 d1 = q1 - p1;
  const Vec3 d2 = q2 - p2;
  const Vec3 r = p1 - p2;
  const float a = glm::dot(d1, d1);
  const float e = glm::dot(d2, d2);
  const float f = glm::dot(d2, r);
  if (a <= kTiny) {
    s = 0;
    t = e <= kTiny ? 0.0f : std::clamp(f / e, 0.0f, 1.0f);
    return;
  }
  const float c = glm::dot(d1, r);
  if (e <= kTiny) {
    t = 0;
    s = std::clamp(-c / a, 0.0f, 1.0f);
    return;
  }
  const float b = glm::dot(d1, d2);
  const float denom = a * e - b * b;
  s = denom > kTiny ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
  t = (b * s + f) / e;
  if (t < 0) {
    t = 0;
    s = std::clamp(-c / a, 0.0f, 1.0f);
  } else if (t > 1) {
    t = 1;
    s = std::clamp((b - c) / a, 0.0f, 1.0f);
  }
}

}  // namespace

std::optional<PlacedShape::Push> PlacedShape::UprightCapsulePenetration(const Vec3& capsuleCenter,
                                                                        float segmentHalf,
                                                                        float capsuleRadius) const {
  const Vec3 up(0, segmentHalf, 0);
  const Vec3 along = axes[1] * halfSegment;
  float s = 0, t = 0;
  ClosestOnSegments(capsuleCenter - up, capsuleCenter + up, center - along, center + along, s, t);
  const Vec3 away = (capsuleCenter - up + up * (2 * s)) - (center - along + along * (2 * t));
  const float d = glm::length(away);
  const float depth = radius + capsuleRadius - d;
  if (depth <= 0) return std::nullopt;
  if (d > 1e-6f) return Push{depth, away / d};
  // The axes cross: out sideways, across both of them.
  Vec3 across = glm::cross(math::kUp, axes[1]);
  const float l = glm::length(across);
  return Push{depth, l > 1e-6f ? across / l : axes[0]};
}

std::optional<PlacedShape::Hit> PlacedShape::UprightCapsuleCast(const Vec3& origin, float segmentHalf,
                                                                float capsuleRadius, const Vec3& direction,
                                                                float maxDistance) const {
  if (UprightCapsulePenetration(origin, segmentHalf, capsuleRadius)) return std::nullopt;
  return UprightCapsuleCastApart(origin, segmentHalf, capsuleRadius, direction, maxDistance);
}

std::optional<PlacedShape::Hit> PlacedShape::UprightCapsuleCastApart(const Vec3& origin, float segmentHalf,
                                                                     float capsuleRadius,
                                                                     const Vec3& direction,
                                                                     float maxDistance) const {
  // The upright capsule's centre meets the parallelogram spanned by both segments, rounded by both radii:
  // through one of its two faces, or through one of the capsules around its four edges.
  const float grownRadius = radius + capsuleRadius;
  // Every point of the rounded parallelogram lies within this of its centre; in a crowd most of what a
  // sweep is tested against lies beyond that.
  if (PassesClear(origin, direction, maxDistance, center,
                  grownRadius + std::abs(segmentHalf) + std::abs(halfSegment)))
    return std::nullopt;
  const Vec3 e1(0, segmentHalf, 0);
  const Vec3 e2 = axes[1] * halfSegment;
  const float g11 = glm::dot(e1, e1);
  const float g12 = glm::dot(e1, e2);
  const float g22 = glm::dot(e2, e2);
  Vec3 n = glm::cross(e1, e2);
  const float nl = glm::length(n);
  LocalHit best;
  if (nl > 1e-6f * std::sqrt(g11 * g22)) {
    n /= nl;
    const float det = nl * nl;
    for (float side : {-1.0f, 1.0f}) {
      const Vec3 face = n * side;
      const float approach = -glm::dot(direction, face);
      const float height = glm::dot(origin - center, face) - grownRadius;
      if (approach <= 1e-9f || height < 0) continue;
      const float t = height / approach;
      if (t >= best.t) continue;
      const Vec3 w = origin + direction * t - center;
      const float w1 = glm::dot(w, e1);
      const float w2 = glm::dot(w, e2);
      const float a = (g22 * w1 - g12 * w2) / det;
      const float b = (g11 * w2 - g12 * w1) / det;
      if (std::abs(a) <= 1 && std::abs(b) <= 1) best = {t, face};
    }
    const Vec3 corners[4] = {center - e1 - e2, center - e1 + e2, center + e1 + e2, center + e1 - e2};
    for (int i = 0; i < 4; ++i)
      if (auto h = RayCapsule(origin, direction, corners[i], corners[(i + 1) % 4], grownRadius);
          h && h->t < best.t)
        best = *h;
  } else {
    // Parallel segments add up to one segment along them.
    const Vec3 e = e1 + (g12 >= 0 ? e2 : -e2);
    if (auto h = RayCapsule(origin, direction, center - e, center + e, grownRadius)) best = *h;
  }
  if (best.t == kInf || best.t > maxDistance) return std::nullopt;
  // The contact on this capsule: the point of its axis nearest the moved segment, out along the normal.
  const Vec3 at = origin + direction * best.t;
  float s = 0, t = 0;
  ClosestOnSegments(at - e1, at + e1, center - e2, center + e2, s, t);
  return Hit{best.t, best.normal, center - e2 + e2 * (2 * t) + best.normal * radius};
}

std::optional<PlacedShape::Hit> PlacedShape::Raycast(const Vec3& origin, const Vec3& direction,
                                                     float maxDistance) const {
  std::optional<LocalHit> h;
  switch (kind) {
    case ShapeKind::kSphere:
      if (glm::dot(origin - center, origin - center) < radius * radius) return std::nullopt;
      h = RaySphere(origin, direction, center, radius);
      break;
    case ShapeKind::kCapsule: {
      Vec3 a = center - axes[1] * halfSegment;
      Vec3 b = center + axes[1] * halfSegment;
      if (DistanceToSegment2(origin, a, b) < radius * radius) return std::nullopt;
      h = RayCapsule(origin, direction, a, b, radius);
      break;
    }
    case ShapeKind::kBox: {
      glm::mat3 toLocal = glm::transpose(axes);
      Vec3 lo = toLocal * (origin - center);
      if (std::abs(lo.x) < halfExtents.x && std::abs(lo.y) < halfExtents.y && std::abs(lo.z) < halfExtents.z)
        return std::nullopt;
      h = RayBox(lo, toLocal * direction, halfExtents);
      if (h) h->normal = axes * h->normal;
      break;
    }
  }
  if (!h || h->t > maxDistance) return std::nullopt;
  return Hit{h->t, h->normal, origin + direction * h->t};
}

std::optional<PlacedShape::Hit> PlacedShape::SphereCast(const Vec3& origin, float sphereRadius,
                                                        const Vec3& direction, float maxDistance) const {
  // Nothing of a sphere or a capsule lies beyond its radius and half segment from its centre.
  if (kind != ShapeKind::kBox &&
      PassesClear(origin, direction, maxDistance, center, radius + sphereRadius + std::abs(halfSegment)))
    return std::nullopt;
  // A sphere already touching the shape at the start does not hit it.
  if (OverlapsSphere(origin, sphereRadius)) return std::nullopt;
  std::optional<LocalHit> h;
  switch (kind) {
    case ShapeKind::kSphere:
      h = RaySphere(origin, direction, center, radius + sphereRadius);
      break;
    case ShapeKind::kCapsule:
      h = RayCapsule(origin, direction, center - axes[1] * halfSegment, center + axes[1] * halfSegment,
                     radius + sphereRadius);
      break;
    case ShapeKind::kBox: {
      // The box grown by the sphere (a rounded box) is the union of the box grown along each axis
      // alone and the capsules around its twelve edges; the centre's first entry into any of them is
      // the first contact.
      glm::mat3 toLocal = glm::transpose(axes);
      Vec3 lo = toLocal * (origin - center);
      Vec3 ld = toLocal * direction;
      Vec3 bound = halfExtents + Vec3(sphereRadius);
      bool insideBound = std::abs(lo.x) < bound.x && std::abs(lo.y) < bound.y && std::abs(lo.z) < bound.z;
      if (!insideBound && !RayBox(lo, ld, bound)) return std::nullopt;
      LocalHit best;
      for (int i = 0; i < 3; ++i) {
        Vec3 grown = halfExtents;
        grown[i] += sphereRadius;
        if (auto m = RayBox(lo, ld, grown); m && m->t < best.t) best = *m;
      }
      for (int axis = 0; axis < 3; ++axis) {
        int j = (axis + 1) % 3;
        int k = (axis + 2) % 3;
        for (float sj : {-1.0f, 1.0f}) {
          for (float sk : {-1.0f, 1.0f}) {
            Vec3 a{0, 0, 0};
            a[j] = sj * halfExtents[j];
            a[k] = sk * halfExtents[k];
            Vec3 b = a;
            a[axis] = -halfExtents[axis];
            b[axis] = halfExtents[axis];
            if (auto m = RayCapsule(lo, ld, a, b, sphereRadius); m && m->t < best.t) best = *m;
          }
        }
      }
      if (best.t == kInf) return std::nullopt;
      best.normal = axes * best.normal;
      h = best;
      break;
    }
  }
  if (!h || h->t > maxDistance) return std::nullopt;
  Vec3 centerAtHit = origin + direction * h->t;
  return Hit{h->t, h->normal, centerAtHit - h->normal * sphereRadius};
}

Vec3 PlacedShape::ClosestPoint(const Vec3& point) const {
  switch (kind) {
    case ShapeKind::kSphere: {
      Vec3 d = point - center;
      float len = glm::length(d);
      return len <= radius ? point : center + d * (radius / len);
    }
    case ShapeKind::kCapsule: {
      Vec3 a = center - axes[1] * halfSegment;
      Vec3 ab = axes[1] * (2 * halfSegment);
      float l2 = glm::dot(ab, ab);
      float s = l2 > 0 ? std::clamp(glm::dot(point - a, ab) / l2, 0.0f, 1.0f) : 0.0f;
      Vec3 q = a + ab * s;
      Vec3 d = point - q;
      float len = glm::length(d);
      return len <= radius ? point : q + d * (radius / len);
    }
    case ShapeKind::kBox: {
      Vec3 lo = glm::transpose(axes) * (point - center);
      Vec3 clamped = glm::clamp(lo, -halfExtents, halfExtents);
      return center + axes * clamped;
    }
  }
  return point;
}

std::optional<PlacedShape> PlacedShape::GrownUpright(float segmentHalf) const {
  constexpr float kAligned = 1 - 1e-5f;
  PlacedShape grown = *this;
  switch (kind) {
    case ShapeKind::kSphere:
      grown.kind = ShapeKind::kCapsule;
      grown.axes = glm::mat3(1.0f);
      grown.halfSegment = segmentHalf;
      return grown;
    case ShapeKind::kCapsule:
      if (halfSegment > 0 && std::abs(axes[1].y) < kAligned) return std::nullopt;
      if (halfSegment == 0) grown.axes = glm::mat3(1.0f);
      grown.halfSegment = halfSegment + segmentHalf;
      return grown;
    case ShapeKind::kBox:
      for (int i = 0; i < 3; ++i) {
        if (std::abs(axes[i].y) >= kAligned) {
          grown.halfExtents[i] += segmentHalf;
          return grown;
        }
      }
      return std::nullopt;
  }
  return std::nullopt;
}

std::optional<PlacedShape::Push> PlacedShape::SpherePenetration(const Vec3& sphereCenter,
                                                                float sphereRadius) const {
  if (kind == ShapeKind::kBox) {
    Vec3 lo = glm::transpose(axes) * (sphereCenter - center);
    Vec3 outside = lo - glm::clamp(lo, -halfExtents, halfExtents);
    float d2 = glm::dot(outside, outside);
    if (d2 > 0) {
      float d = std::sqrt(d2);
      if (d >= sphereRadius) return std::nullopt;
      return Push{sphereRadius - d, axes * (outside / d)};
    }
    // The centre is inside: out through the nearest face.
    int axis = 0;
    float nearest = kInf;
    for (int i = 0; i < 3; ++i) {
      float gap = halfExtents[i] - std::abs(lo[i]);
      if (gap < nearest) {
        nearest = gap;
        axis = i;
      }
    }
    return Push{sphereRadius + nearest, axes[axis] * (lo[axis] < 0 ? -1.0f : 1.0f)};
  }
  // A sphere is a capsule with no segment.
  Vec3 a = center - axes[1] * halfSegment;
  Vec3 ab = axes[1] * (2 * halfSegment);
  float l2 = glm::dot(ab, ab);
  float s = l2 > 0 ? std::clamp(glm::dot(sphereCenter - a, ab) / l2, 0.0f, 1.0f) : 0.0f;
  Vec3 away = sphereCenter - (a + ab * s);
  float d = glm::length(away);
  float depth = radius + sphereRadius - d;
  if (depth <= 0) return std::nullopt;
  // On the axis itself any direction across it frees the sphere; the shape's own X is as good as any.
  return Push{depth, d > 1e-6f ? away / d : axes[0]};
}

bool PlacedShape::OverlapsSphere(const Vec3& sphereCenter, float sphereRadius) const {
  Vec3 d = ClosestPoint(sphereCenter) - sphereCenter;
  return glm::dot(d, d) <= sphereRadius * sphereRadius;
}

}  // namespace physics
