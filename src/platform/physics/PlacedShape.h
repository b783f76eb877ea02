#pragma once
// A body's collision shape placed in the world, and the exact geometry that casts and overlaps run on.
//
// Casts test these analytic shapes (not Bullet's rounded margins), so a ray meets a box at its faces. A
// ray or swept sphere that starts inside a shape (or, for a sphere, overlapping it) never hits that
// shape: a shot or a line of sight cast from inside a character's own capsule leaves it instead of
// stopping at distance 0.
#include "platform/math/Math.h"
#include "platform/physics/Shape.h"

#include <optional>

namespace physics {

struct PlacedShape {
  struct Hit {
    float distance = 0;          // along the cast's unit direction
    math::Vec3 normal{0, 1, 0};  // unit, facing the caster
    math::Vec3 point{0, 0, 0};   // on this shape's surface
  };

  ShapeKind kind = ShapeKind::kBox;
  math::Vec3 center{0, 0, 0};
  glm::mat3 axes{1.0f};  // columns: the shape's local X, Y, Z in world space (orthonormal)
  math::Vec3 halfExtents{0.5f, 0.5f, 0.5f};  // box
  float radius = 0.5f;                       // sphere, capsule
  float halfSegment = 0;                     // capsule: half the distance between its cap centres

  // First entry of the ray origin + t × direction, 0 <= t <= maxDistance. `direction` must be unit length.
  std::optional<Hit> Raycast(const math::Vec3& origin, const math::Vec3& direction, float maxDistance) const;
  // First contact of a sphere of `sphereRadius` swept from `origin` along the unit `direction`.
  std::optional<Hit> SphereCast(const math::Vec3& origin, float sphereRadius, const math::Vec3& direction,
                                float maxDistance) const;
  // The point of the shape nearest to `point`; `point` itself when it lies inside.
  math::Vec3 ClosestPoint(const math::Vec3& point) const;
  // Whether the shape and the sphere touch or overlap.
  bool OverlapsSphere(const math::Vec3& sphereCenter, float sphereRadius) const;

  // This shape grown by an upright segment from -halfSegment to +halfSegment along world Y (their
  // Minkowski sum). A sphere of radius r swept through the grown shape meets it exactly when the upright
  // capsule of that segment and radius r meets this shape, which turns a character's capsule sweep into
  // a sphere cast. The sum is again a box or a capsule only where this shape has an axis along world Y
  // (a box turned about Y alone, an upright capsule) or no axis at all (a sphere); otherwise nothing.
  std::optional<PlacedShape> GrownUpright(float segmentHalf) const;

  struct Push {
    float depth = 0;                // how far the sphere reaches into the shape
    math::Vec3 direction{0, 1, 0};  // unit: moving the sphere this way by `depth` frees it
  };
  // The overlap of a sphere with this shape, or nothing when they do not overlap.
  std::optional<Push> SpherePenetration(const math::Vec3& sphereCenter, float sphereRadius) const;

  // An upright capsule against this shape when it is a capsule leaning off the vertical, where
  // GrownUpright has no answer (a hit zone riding a bent spine). The upright capsule's cap centres lie
  // `segmentHalf` above and below its centre. Both answers are exact: the sum of the two segments is a
  // parallelogram, and a sphere of both radii swept past it meets it where the capsules meet.
  // The overlap with the upright capsule at `capsuleCenter` (the push frees the upright one).
  std::optional<Push> UprightCapsulePenetration(const math::Vec3& capsuleCenter, float segmentHalf,
                                                float capsuleRadius) const;
  // The first contact of the upright capsule moved from `origin` along the unit `direction`, with `point`
  // on this capsule's surface. Nothing when the two already overlap at the start.
  std::optional<Hit> UprightCapsuleCast(const math::Vec3& origin, float segmentHalf, float capsuleRadius,
                                        const math::Vec3& direction, float maxDistance) const;
  // The same for a caller that has already found the two apart at the start (UprightCapsulePenetration
  // gave nothing there).
  std::optional<Hit> UprightCapsuleCastApart(const math::Vec3& origin, float segmentHalf, float capsuleRadius,
                                             const math::Vec3& direction, float maxDistance) const;
};

}  // namespace physics
