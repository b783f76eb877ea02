#pragma once
// A character's capsule, moved by Move() on the world's capsule mover (the player and the NPCs).
//
// Contract:
// - The capsule stays upright whatever the object's rotation; `center` is in the object's axes, scaled
//   but not turned. Radius scales by the larger of X and Z, height by Y.
// - Move(displacement) sweeps the capsule at once: it climbs ledges up to `stepOffset`, slides along
//   walls and slopes steeper than `slopeLimit`, keeps `skinWidth` off what it touches and never passes
//   through solid colliders on `collisionMask`; triggers do not block it. The object's world position is
//   set to the result. Its movement raises trigger enters like any body's, at the next physics step.
// - Colliders on the controller's own object and below it never block it nor trigger for it (hit
//   zones and held items travel with their character).
// - The body is kinematic: dynamic bodies it walks into are pushed. Moving the transform by code
//   teleports the capsule at the next Move() or physics step.
// - A controller that is disabled or on an inactive object does not move (Move returns kNone).
//
// Content: {"type": "CharacterController", "radius": 0.5, "height": 2, "center": [0, 1, 0],
//           "stepOffset": 0.3, "slopeLimit": 45, "skinWidth": 0.08}
#include "platform/physics/Collider.h"
#include "platform/physics/CollisionFlags.h"
#include "platform/physics/LayerMask.h"

namespace physics {

class CharacterController : public Collider {
 public:
  float radius = 0.5f;
  float height = 2;  // full height, both caps included
  float stepOffset = 0.3f;
  float slopeLimit = 45;  // degrees
  float skinWidth = 0.08f;
  // Layers the capsule collides with (every layer unless set by code).
  LayerMask collisionMask = kAllLayers;

  // Moves by `displacement` (world metres) now; returns what the capsule touched.
  CollisionFlags Move(const math::Vec3& displacement);
  // The last move ended standing on walkable ground.
  bool isGrounded() const { return grounded_; }
  // The flags of the last move.
  CollisionFlags collisionFlags() const { return flags_; }
  // Distance actually travelled by the last move ÷ that frame's delta time (zero while time stands still).
  math::Vec3 velocity() const { return velocity_; }

  void OnDeactivate() override;

  static void Describe(engine::TypeBuilder<CharacterController>& b) {
    b.Field("radius", &CharacterController::radius)
        .Field("height", &CharacterController::height)
        .Field("center", &CharacterController::center)
        .Field("stepOffset", &CharacterController::stepOffset)
        .Field("slopeLimit", &CharacterController::slopeLimit)
        .Field("skinWidth", &CharacterController::skinWidth);
  }

 protected:
  Shape LocalShape() const override { return Shape::Capsule(radius, height); }
  bool IsCharacter() const override { return true; }

 private:
  bool grounded_ = false;
  bool warnedInactive_ = false;
  CollisionFlags flags_ = CollisionFlags::kNone;
  math::Vec3 velocity_{0, 0, 0};
};

}  // namespace physics
