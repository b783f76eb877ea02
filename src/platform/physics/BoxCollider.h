#pragma once
// A box collider. Content: {"type": "BoxCollider", "size": [1, 1, 1], "center": [0, 0, 0], "isTrigger":
// false}
#include "platform/physics/Collider.h"

namespace physics {

class BoxCollider : public Collider {
 public:
  // Full edge lengths along the object's own axes, before scale.
  math::Vec3 size{1, 1, 1};

  static void Describe(engine::TypeBuilder<BoxCollider>& b) {
    Collider::Describe(b);
    b.Field("size", &BoxCollider::size);
  }

 protected:
  Shape LocalShape() const override { return Shape::Box(size * 0.5f); }
};

}  // namespace physics
