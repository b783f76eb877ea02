#pragma once
// Base of the collider components: one body of the PhysicsModule's world per collider.
//
// Lifecycle (the engine's hooks drive it):
// - OnActivate (enabled on an active object) makes the body the first time, at the object's world
//   placement and lossy scale, on the object's layer; later activations re-enable it, teleported to
//   where the object is now. OnDeactivate (disabled, object or an ancestor deactivated) disables it:
//   a disabled collider takes part in no cast, overlap, contact or trigger. OnDestroy removes it.
// - The body is static unless a Rigidbody is on the object or an ancestor (the nearest enabled one):
//   then it belongs to that Rigidbody (attachedRigidbody()), see Rigidbody.h.
// - Each physics step (and PhysicsModule::SyncTransforms) carries over what game code changed since:
//   the object's placement and scale, its layer, `isTrigger`, `center` and the shape's size fields.
//   Until then casts see the state of the last step; this includes fields set just after AddComponent
//   on an active object (the body was made in AddComponent). Build the object inactive, or call
//   SyncTransforms, when a cast must see them at once.
// - Scale: boxes scale per axis, spheres by the largest axis, capsules their height by Y and their
//   radius by the larger of X and Z (negative scales count as positive).
//
// The object's tag and layer, read by hit and trigger rules, are the collider's gameObject()'s.
#include "platform/engine/Registry.h"
#include "platform/math/Math.h"
#include "platform/physics/BodyId.h"
#include "platform/physics/Motion.h"
#include "platform/physics/Shape.h"

#include <optional>

namespace physics {

class PhysicsModule;
class Rigidbody;

class Collider : public engine::Component {
 public:
  ~Collider() override;

  // A trigger volume reports enters (OnTriggerEnter) and blocks nothing.
  bool isTrigger = false;
  // The shape's centre in the object's own axes, before scale.
  math::Vec3 center{0, 0, 0};

  // The Rigidbody this collider moves with, or nullptr (static collider, or not active).
  Rigidbody* attachedRigidbody() const { return attached_; }
  // The world body (null before the first activation and after destruction).
  BodyId body() const { return body_; }
  // The point of the collider nearest to `point` (`point` itself when inside), or nullopt while the
  // collider has no body.
  std::optional<math::Vec3> ClosestPoint(const math::Vec3& point) const;

  void OnActivate() override;
  void OnDeactivate() override;
  void OnDestroy() override;

  template <class T>
  static void Describe(engine::TypeBuilder<T>& b) {
    b.Field("isTrigger", &T::isTrigger).Field("center", &T::center);
  }

 protected:
  // The shape in the object's own frame, before scale, from the component's fields.
  virtual Shape LocalShape() const = 0;
  // A character's capsule: always kinematic, never attached to a Rigidbody, never a trigger, upright
  // whatever the object's rotation.
  virtual bool IsCharacter() const { return false; }
  // The module, created on first use.
  PhysicsModule& module();

 private:
  friend class PhysicsModule;

  PhysicsModule* module_ = nullptr;
  BodyId body_{};
  Rigidbody* attached_ = nullptr;
  int listIndex_ = -1;  // in the module's list of active colliders

  // What the body was last given, so that a sync changes only what game code changed. `placed_` is the
  // object's world matrix at the last sync; all zeros forces a full one.
  math::Mat4 placed_{0.0f};
  // The local placements `placed_` was made from, the object's and each parent's up to the root: while
  // none of them changed, the world matrix has not either and a sync need not build it. Depth 0: unknown.
  struct Chain {
    static constexpr int kMaxDepth = 6;
    int depth = 0;
    const engine::Transform* links[kMaxDepth] = {};
    math::Vec3 position[kMaxDepth];
    math::Quat rotation[kMaxDepth];
    math::Vec3 scale[kMaxDepth];
    bool Unchanged(const engine::Transform& t) const;
    void Remember(const engine::Transform& t);
  } chain_;
  math::Vec3 lastPosition_{0, 0, 0};
  math::Quat lastRotation_ = math::Identity();
  math::Vec3 lastScale_{1, 1, 1};
  Shape appliedShape_{};
  math::Vec3 appliedCenter_{0, 0, 0};
  bool appliedTrigger_ = false;
  int appliedLayer_ = 0;
  Motion appliedMotion_ = Motion::kStatic;
};

}  // namespace physics
