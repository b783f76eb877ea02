#pragma once
// MineCastHit: what one of a mine's casts hit, kept as a registered value so that reports and scenarios
// can read the mine's last settling and line-of-sight casts. A cast that hit nothing leaves it empty
// (no collider, zero distance).
#include "platform/engine/Registry.h"
#include "platform/math/Math.h"
#include "platform/physics/ColliderHit.h"

namespace game {

struct MineCastHit {
  math::Vec3 point{0, 0, 0};
  math::Vec3 normal{0, 1, 0};
  float distance = 0;
  // A handle: reads as none once the collider is destroyed.
  engine::Ref<physics::Collider> collider;

  static MineCastHit From(const physics::ColliderHit& hit) {
    return MineCastHit{
        .point = hit.point, .normal = hit.normal, .distance = hit.distance, .collider = hit.collider};
  }

  static void Describe(engine::TypeBuilder<MineCastHit>& b) {
    b.Field("point", &MineCastHit::point)
        .Field("normal", &MineCastHit::normal)
        .Field("distance", &MineCastHit::distance)
        .Field("collider", &MineCastHit::collider);
  }
};

}  // namespace game
