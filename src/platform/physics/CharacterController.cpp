/*
 * Passes a character's displacement to the physics module and turns the result into the grounded
 * state, flags and velocity that callers read until the next move or deactivation.
 */
#include "platform/physics/CharacterController.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/physics/PhysicsModule.h"

namespace physics {

LONGSHOT_REGISTER(CharacterController);

CollisionFlags CharacterController::Move(const math::Vec3& displacement) {
  if (!IsActiveAndEnabled() || body().IsNull()) {
    // Warns once per component, since Move() may be called every frame.
    if (!warnedInactive_) {
      warnedInactive_ = true;
      engine::Log::Warning("CharacterController.Move on '" + gameObject().Path() +
                           "': the controller is disabled or its object inactive, so it does not move "
                           "(enable it first)");
    }
    return CollisionFlags::kNone;
  }
  // Must be read before MoveCharacter(), which changes the object's position.
  const math::Vec3 before = transform().position();
  std::optional<MoveResult> result = module().MoveCharacter(*this, displacement);
  if (!result) return CollisionFlags::kNone;
  grounded_ = result->grounded;
  flags_ = CollisionFlags::kNone;
  if (result->collidedSides) flags_ = flags_ | CollisionFlags::kSides;
  if (result->collidedAbove) flags_ = flags_ | CollisionFlags::kAbove;
  if (result->grounded) flags_ = flags_ | CollisionFlags::kBelow;
  const float dt = engine().time().deltaTime;
  // Uses the distance really covered: 0.1 m in 0.02 s gives 5 m/s, and a blocked move gives less
  // than was asked.
  velocity_ = dt > 0 ? (result->position - before) / dt : math::Vec3(0);
  return flags_;
}

void CharacterController::OnDeactivate() {
  Collider::OnDeactivate();
  grounded_ = false;
  flags_ = CollisionFlags::kNone;
  velocity_ = math::Vec3(0);
}

}  // namespace physics
