#pragma once
// What a ray, line or sphere cast made through the PhysicsModule hit.
#include "platform/math/Math.h"
#include "platform/physics/BodyId.h"
#include "platform/physics/Collider.h"

namespace physics {

struct ColliderHit {
  math::Vec3 point{0, 0, 0};     // on the surface of the collider hit
  math::Vec3 normal{0, 1, 0};    // unit surface normal there, facing the caster
  float distance = 0;            // how far the ray (or the sphere's centre) travelled
  Collider* collider = nullptr;  // never null in a hit handed out by the module

  // The collider's object: its layer and tag decide what the hit means.
  engine::GameObject& gameObject() const { return collider->gameObject(); }
  engine::Transform& transform() const { return collider->transform(); }
  // The Rigidbody the collider moves with, or nullptr.
  Rigidbody* rigidbody() const { return collider->attachedRigidbody(); }
  BodyId body() const { return collider->body(); }
};

}  // namespace physics
