#pragma once
// A rigid body: makes the colliders on its object and below it (those for which it is the nearest
// enabled Rigidbody up the hierarchy) move as one body.
//
// Contract:
// - One collider, the primary, is simulated: the first active collider on the Rigidbody's own object,
//   else the first attached collider below it. Mass, gravity, drag, forces and velocities act on it.
//   Every other attached collider follows the object's placement as a kinematic body; colliders of one
//   Rigidbody never collide with or trigger each other. With no active collider the Rigidbody has no
//   body: velocities read zero and forces do nothing.
// - Dynamic (`isKinematic` false): after each physics step the body's pose is written into the
//   Rigidbody's object's transform. Moving the transform by code teleports the body (velocities kept).
// - Kinematic: the body follows the transform at each step as motion, pushing dynamic bodies in the way.
// - Fields may be written at any time: they are applied at the next physics step, and at once by every
//   operation below (so `isKinematic = false; AddForce(...)` pushes). Switching `isKinematic` keeps the
//   pose; a body that stops being dynamic loses its velocities.
// - Disabling the component (or deactivating the object) detaches its colliders: they become static
//   (or join the next Rigidbody up).
//
// Content: {"type": "Rigidbody", "mass": 1, "useGravity": true, "isKinematic": false, "drag": 0,
//           "angularDrag": 0.05, "maxAngularVelocity": 7}
#include "platform/engine/Registry.h"
#include "platform/math/Math.h"
#include "platform/physics/BodyId.h"
#include "platform/physics/ForceMode.h"

#include <vector>

namespace physics {

class Collider;
class PhysicsModule;

class Rigidbody : public engine::Component {
 public:
  float mass = 1;  // kg, above 0
  bool useGravity = true;
  bool isKinematic = false;
  float drag = 0;                // linear velocity is scaled by 1 / (1 + drag × dt) each step
  float angularDrag = 0.05f;     // the same for angular velocity
  float maxAngularVelocity = 7;  // rad/s

  // Linear velocity (m/s) and angular velocity (rad/s) of the simulated body. A kinematic body reports
  // the velocity of its last move; setting them acts only while dynamic.
  math::Vec3 velocity();
  void SetVelocity(const math::Vec3& velocity);
  math::Vec3 angularVelocity();
  void SetAngularVelocity(const math::Vec3& radiansPerSecond);

  // Forces act while the body is dynamic; each returns whether it was applied (and wakes the body).
  bool AddForce(const math::Vec3& force, ForceMode mode = ForceMode::kForce);
  // `force` along the object's own axes.
  bool AddRelativeForce(const math::Vec3& force, ForceMode mode = ForceMode::kForce);
  // A force at a world point: it also turns the body.
  bool AddForceAtPosition(const math::Vec3& force, const math::Vec3& position,
                          ForceMode mode = ForceMode::kForce);
  bool AddTorque(const math::Vec3& torque, ForceMode mode = ForceMode::kForce);
  bool AddRelativeTorque(const math::Vec3& torque, ForceMode mode = ForceMode::kForce);
  // A blast at `center` of reach `radius`: the body is pushed away from (center − up × upwardsModifier)
  // through its centre of mass with `force` × (1 − d / radius), d the distance from `center` to the
  // body's surface; nothing beyond `radius`, full force everywhere for a radius of 0.
  bool AddExplosionForce(float force, const math::Vec3& center, float radius, float upwardsModifier = 0,
                         ForceMode mode = ForceMode::kForce);

  // Sleep zeroes the velocities until the body is touched, pushed or given a force.
  void Sleep();
  void WakeUp();
  bool IsSleeping();

  // The simulated collider (nullptr while there is none) and its body.
  Collider* primaryCollider() const { return primary_; }
  BodyId body() const;
  // The colliders moving with this Rigidbody, in the order they joined.
  const std::vector<Collider*>& attachedColliders() const { return colliders_; }

  void OnActivate() override;
  void OnDeactivate() override;

  static void Describe(engine::TypeBuilder<Rigidbody>& b) {
    b.Field("mass", &Rigidbody::mass)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("drag", &Rigidbody::drag)
        .Field("angularDrag", &Rigidbody::angularDrag)
        .Field("maxAngularVelocity", &Rigidbody::maxAngularVelocity);
    b.Op("WakeUp", &Rigidbody::WakeUp).Op("Sleep", &Rigidbody::Sleep);
  }

 private:
  friend class PhysicsModule;

  // Applies changed fields; returns the primary body (null when there is none).
  BodyId Prepare();

  PhysicsModule* module_ = nullptr;
  std::vector<Collider*> colliders_;
  Collider* primary_ = nullptr;
  int listIndex_ = -1;  // in the module's list of active rigid bodies

  float appliedMass_ = 1;
  bool appliedUseGravity_ = true;
  bool appliedKinematic_ = false;
  float appliedDrag_ = 0;
  float appliedAngularDrag_ = 0.05f;
  float appliedMaxAngularVelocity_ = 7;
};

}  // namespace physics
