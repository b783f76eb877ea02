/*
 * Passes velocity, force and sleep calls on to the physics world, aimed at the body of the primary
 * collider. Each of these calls first runs Prepare, which has the module sync this component and
 * then yields the body id. With a null id, setters do nothing and the force calls and IsSleeping
 * return false. Activation must come first, since it supplies the module that the rest depends on.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/engine/Engine.h"
#include "platform/physics/PhysicsModule.h"

namespace physics {

LONGSHOT_REGISTER(Rigidbody);

// Reads the id without a sync, so field changes still pending are not applied by this call.
BodyId Rigidbody::body() const {
  return primary_ ? primary_->body() : BodyId{};
}

// A negative listIndex_ means the component is not in the module's active list, so nothing is
// synced and the id is null. The id is read after Sync so that it reflects any change of primary_
// made there.
BodyId Rigidbody::Prepare() {
  if (!module_ || listIndex_ < 0) return {};
  module_->Sync(*this);
  return body();
}

math::Vec3 Rigidbody::velocity() {
  BodyId id = Prepare();
  // Only module_ is tested: a null id still goes to the lookup, and an empty result becomes zero.
  return module_ ? module_->world().GetVelocity(id).value_or(math::Vec3(0)) : math::Vec3(0);
}

void Rigidbody::SetVelocity(const math::Vec3& v) {
  // A non-null id implies module_ is set, because Prepare returns early without it.
  if (BodyId id = Prepare(); !id.IsNull()) module_->world().SetVelocity(id, v);
}

math::Vec3 Rigidbody::angularVelocity() {
  BodyId id = Prepare();
  return module_ ? module_->world().GetAngularVelocity(id).value_or(math::Vec3(0)) : math::Vec3(0);
}

void Rigidbody::SetAngularVelocity(const math::Vec3& w) {
  if (BodyId id = Prepare(); !id.IsNull()) module_->world().SetAngularVelocity(id, w);
}

bool Rigidbody::AddForce(const math::Vec3& force, ForceMode mode) {
  BodyId id = Prepare();
  return !id.IsNull() && module_->world().AddForce(id, force, mode);
}

bool Rigidbody::AddRelativeForce(const math::Vec3& force, ForceMode mode) {
  BodyId id = Prepare();
  return !id.IsNull() && module_->world().AddRelativeForce(id, force, mode);
}

bool Rigidbody::AddForceAtPosition(const math::Vec3& force, const math::Vec3& position, ForceMode mode) {
  BodyId id = Prepare();
  return !id.IsNull() && module_->world().AddForceAtPosition(id, force, position, mode);
}

bool Rigidbody::AddTorque(const math::Vec3& torque, ForceMode mode) {
  BodyId id = Prepare();
  return !id.IsNull() && module_->world().AddTorque(id, torque, mode);
}

bool Rigidbody::AddRelativeTorque(const math::Vec3& torque, ForceMode mode) {
  BodyId id = Prepare();
  return !id.IsNull() && module_->world().AddRelativeTorque(id, torque, mode);
}

bool Rigidbody::AddExplosionForce(float force, const math::Vec3& center, float radius, float upwardsModifier,
                                  ForceMode mode) {
  BodyId id = Prepare();
  return !id.IsNull() && module_->world().AddExplosionForce(id, force, center, radius, upwardsModifier, mode);
}

void Rigidbody::Sleep() {
  if (BodyId id = Prepare(); !id.IsNull()) module_->world().Sleep(id);
}

void Rigidbody::WakeUp() {
  if (BodyId id = Prepare(); !id.IsNull()) module_->world().WakeUp(id);
}

bool Rigidbody::IsSleeping() {
  BodyId id = Prepare();
  return !id.IsNull() && module_->world().IsSleeping(id);
}

void Rigidbody::OnActivate() {
  // Looked up once and kept across deactivation; from then on listIndex_ alone decides whether
  // Prepare goes ahead.
  if (!module_) module_ = &engine().Get<PhysicsModule>();
  module_->Activate(*this);
}

void Rigidbody::OnDeactivate() {
  if (module_) module_->Deactivate(*this);
}

}  // namespace physics
