/*
 * Derives world placement from the local position, rotation and scale by recursing through parents
 * up to the root, where local and world are the same. Nothing is cached, so each world read walks
 * the whole chain and sees the latest local values. The world setters go the other way: they
 * convert the value into the parent's space and store only local fields.
 */
#include "platform/engine/Transform.h"

#include "platform/engine/GameObject.h"

namespace engine {

Transform* Transform::parent() const {
  GameObject* p = owner_->parent();
  return p ? &p->transform() : nullptr;
}

math::Mat4 Transform::LocalMatrix() const {
  // Built as translate * rotate * scale, so a point is scaled first, then turned, then moved.
  math::Mat4 m = glm::translate(math::Mat4(1.0f), localPosition);
  m *= glm::mat4_cast(localRotation);
  return glm::scale(m, localScale);
}

math::Mat4 Transform::LocalToWorldMatrix() const {
  Transform* p = parent();
  return p ? p->LocalToWorldMatrix() * LocalMatrix() : LocalMatrix();
}

math::Mat4 Transform::WorldToLocalMatrix() const {
  return glm::inverse(LocalToWorldMatrix());
}

math::Vec3 Transform::position() const {
  Transform* p = parent();
  return p ? p->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(const math::Vec3& world) {
  Transform* p = parent();
  localPosition = p ? p->InverseTransformPoint(world) : world;
}

math::Quat Transform::rotation() const {
  Transform* p = parent();
  return p ? p->rotation() * localRotation : localRotation;
}

void Transform::SetRotation(const math::Quat& world) {
  Transform* p = parent();
  // Solves parent * local = world for local; normalising keeps rounding errors from building up
  // over repeated turns.
  localRotation = p ? glm::normalize(glm::inverse(p->rotation()) * world) : glm::normalize(world);
}

math::Vec3 Transform::lossyScale() const {
  Transform* p = parent();
  return p ? p->lossyScale() * localScale : localScale;
}

math::Vec3 Transform::TransformPoint(const math::Vec3& local) const {
  return math::Vec3(LocalToWorldMatrix() * math::Vec4(local, 1.0f));
}

math::Vec3 Transform::InverseTransformPoint(const math::Vec3& world) const {
  // Undoes each placement from the root down (move, turn, scale), where inverting the whole world matrix
  // would cost a 4x4 inverse at every call: moving a child object goes through here.
  Transform* p = parent();
  const math::Vec3 inParent = p ? p->InverseTransformPoint(world) : world;
  // The conjugate equals the inverse only for a unit quaternion, so localRotation must stay
  // normalised, and no component of localScale may be zero.
  return (glm::conjugate(localRotation) * (inParent - localPosition)) / localScale;
}

math::Vec3 Transform::InverseTransformDirection(const math::Vec3& world) const {
  return glm::inverse(rotation()) * world;
}

void Transform::Translate(const math::Vec3& delta, bool local) {
  SetPosition(position() + (local ? rotation() * delta : delta));
}

void Transform::Rotate(const math::Vec3& degrees, bool local) {
  math::Quat q = math::Euler(degrees);
  if (local) {
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    localRotation = glm::normalize(localRotation * q);
  } else {
    SetRotation(q * rotation());
  }
}

void Transform::LookAt(const math::Vec3& worldTarget, const math::Vec3& up) {
  math::Vec3 d = worldTarget - position();
  // A target at the object's own position gives no direction, so the rotation stays as it is.
  if (glm::length(d) < 1e-6f) return;
  SetRotation(math::LookRotation(d, up));
}

}  // namespace engine
