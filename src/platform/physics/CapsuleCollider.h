#pragma once
// A capsule collider along the object's own Y axis.
// Content: {"type": "CapsuleCollider", "radius": 0.5, "height": 2, "center": [0, 1, 0]}
#include "platform/physics/Collider.h"

namespace physics {

class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  // Full height, both caps included; below 2 × radius the capsule is a sphere.
  float height = 2;

  static void Describe(engine::TypeBuilder<CapsuleCollider>& b) {
    Collider::Describe(b);
    b.Field("radius", &CapsuleCollider::radius).Field("height", &CapsuleCollider::height);
  }

 protected:
  Shape LocalShape() const override { return Shape::Capsule(radius, height); }
};

}  // namespace physics
