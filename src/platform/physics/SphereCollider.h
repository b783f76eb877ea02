#pragma once
// A sphere collider. Content: {"type": "SphereCollider", "radius": 0.5, "center": [0, 0, 0], "isTrigger":
// true}
#include "platform/physics/Collider.h"

namespace physics {

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;  // before scale (the largest axis of the object's lossy scale applies)

  static void Describe(engine::TypeBuilder<SphereCollider>& b) {
    Collider::Describe(b);
    b.Field("radius", &SphereCollider::radius);
  }

 protected:
  Shape LocalShape() const override { return Shape::Sphere(radius); }
};

}  // namespace physics
