#include "platform/physics/Collider.h"

#include "platform/engine/Engine.h"
#include "platform/physics/PhysicsModule.h"

namespace physics {

Collider::~Collider() {
  // OnDestroy removes the body whenever the collider was ever active; this only covers a component freed
  // without that hook, so that no body is left pointing at freed memory.
  if (module_ && !body_.IsNull()) module_->Forget(*this);
}

PhysicsModule& Collider::module() {
  if (!module_) module_ = &engine().Get<PhysicsModule>();
  return *module_;
}

std::optional<math::Vec3> Collider::ClosestPoint(const math::Vec3& point) const {
  if (!module_) return std::nullopt;
  return module_->world().ClosestPoint(body_, point);
}

void Collider::OnActivate() {
  module().Activate(*this);
}

void Collider::OnDeactivate() {
  if (module_) module_->Deactivate(*this);
}

void Collider::OnDestroy() {
  if (module_) module_->Forget(*this);
}

}  // namespace physics
