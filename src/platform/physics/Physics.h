#pragma once
// The game's door to physics: queries in terms of colliders, layer masks and the fixed layers.
//
//   auto hit = physics::Physics(engine()).Raycast({.origin = eye, .direction = forward, .maxDistance = range,
//                                                   .layerMask = bulletMask});
//   if (hit && hit->gameObject().layer() == physics::kEnemy) ...
//   if (hit && hit->rigidbody()) hit->rigidbody()->AddForceAtPosition(push, hit->point);
//
// See PhysicsModule.h for when queries see changes and how triggers are reported.
#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ColliderHit.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace physics {

// The engine's physics module (created on first use).
inline PhysicsModule& Physics(engine::Engine& engine) {
  return engine.Get<PhysicsModule>();
}

}  // namespace physics
