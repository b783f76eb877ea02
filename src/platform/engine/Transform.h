#pragma once
// Placement of a GameObject: local position, rotation and scale relative to the parent; world placement
// is derived on demand through the parent chain (no cached state to go stale when a parent moves).
#include "platform/math/Math.h"

namespace engine {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return *owner_; }
  // The parent's transform, or nullptr for a root object.
  Transform* parent() const;

  math::Vec3 localPosition{0, 0, 0};
  math::Quat localRotation{1, 0, 0, 0};
  math::Vec3 localScale{1, 1, 1};

  math::Mat4 LocalMatrix() const;
  math::Mat4 LocalToWorldMatrix() const;
  math::Mat4 WorldToLocalMatrix() const;

  math::Vec3 position() const;
  void SetPosition(const math::Vec3& world);
  math::Quat rotation() const;
  void SetRotation(const math::Quat& world);
  // World scale along the object's own axes (ignores shear from rotated non-uniform parents).
  math::Vec3 lossyScale() const;

  math::Vec3 localEulerAngles() const { return math::ToEuler(localRotation); }
  void SetLocalEulerAngles(const math::Vec3& degrees) { localRotation = math::Euler(degrees); }
  math::Vec3 eulerAngles() const { return math::ToEuler(rotation()); }
  void SetEulerAngles(const math::Vec3& degrees) { SetRotation(math::Euler(degrees)); }

  math::Vec3 forward() const { return rotation() * math::kForward; }
  math::Vec3 right() const { return rotation() * math::kRight; }
  math::Vec3 up() const { return rotation() * math::kUp; }

  math::Vec3 TransformPoint(const math::Vec3& local) const;
  math::Vec3 InverseTransformPoint(const math::Vec3& world) const;
  math::Vec3 TransformDirection(const math::Vec3& local) const { return rotation() * local; }
  math::Vec3 InverseTransformDirection(const math::Vec3& world) const;

  // Moves in world space (or along the object's own axes when `local`).
  void Translate(const math::Vec3& delta, bool local = false);
  // Rotates by Euler degrees about the object's own axes (or world axes when !local).
  void Rotate(const math::Vec3& degrees, bool local = true);
  void LookAt(const math::Vec3& worldTarget, const math::Vec3& up = math::kUp);

 private:
  GameObject* owner_;
};

}  // namespace engine
