#pragma once
// The collision shape of a body, in the body's own frame and before the body's scale.
#include "platform/math/Math.h"

namespace physics {

enum class ShapeKind { kBox, kSphere, kCapsule };

struct Shape {
  ShapeKind kind = ShapeKind::kBox;
  math::Vec3 halfExtents{0.5f, 0.5f, 0.5f};  // box
  float radius = 0.5f;                       // sphere and capsule
  // Capsule: full height along the body's local Y, both caps included. A height below 2 × radius is
  // treated as 2 × radius (the capsule is then a sphere).
  float height = 2.0f;

  static Shape Box(const math::Vec3& halfExtents) {
    return {.kind = ShapeKind::kBox, .halfExtents = halfExtents};
  }
  static Shape Sphere(float radius) { return {.kind = ShapeKind::kSphere, .radius = radius}; }
  static Shape Capsule(float radius, float height) {
    return {.kind = ShapeKind::kCapsule, .radius = radius, .height = height};
  }
};

}  // namespace physics
