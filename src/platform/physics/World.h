#pragma once
// The physics world: bodies by handle, rigid-body dynamics on Bullet, casts and overlaps with layer
// masks, trigger-enter events and a kinematic capsule mover for characters.
//
// [SECTION] Design
// - The world knows nothing of scene objects. A body is a shape with a pose, a layer (0..31) and a
//   motion kind; its owner keeps the BodyId and may store one 64-bit value (userData) in it, which casts
//   hand back. Engine components (colliders, rigid bodies, character controllers) wrap these handles.
// - Handles carry a generation: a stale or null handle is ignored (setters return false, getters
//   nullopt), so an owner that outlives its body cannot reach another body in the same slot.
// - A body's position is its origin; the shape sits at `center` (scaled) in the body frame, and a
//   dynamic body's centre of mass is the shape centre.
// - Casts and overlaps test exact boxes, spheres and capsules and never hit a shape they start inside
//   (see PlacedShape.h). Disabled bodies take part in nothing; triggers are hit only on request.
// - Nothing here is thread-safe: every call comes from the main thread. A query reuses scratch space
//   held by the world, so a steady frame of casts allocates nothing.
//
// [SECTION] Step order
// Step(dt) runs one fixed step: forces and gravity, contacts, drag and the angular-speed limit, then
// the new poses; last, it compares trigger overlaps with those after the previous step and lists the
// pairs that began to overlap in TriggerEnters(). Overlaps are taken from the poses at the end of the
// step, so a body moved by pose, a kinematic body and the capsule mover raise enters like any body,
// at the first Step after the move.
#include "platform/math/Math.h"
#include "platform/physics/BodyDesc.h"
#include "platform/physics/BodyId.h"
#include "platform/physics/ForceMode.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/LineMemo.h"
#include "platform/physics/LineQuery.h"
#include "platform/physics/MoveParams.h"
#include "platform/physics/MoveResult.h"
#include "platform/physics/OverlapQuery.h"
#include "platform/physics/RayQuery.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Shape.h"
#include "platform/physics/SphereCastQuery.h"
#include "platform/physics/TriggerEvent.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace physics {

class World {
 public:
  // Farthest any cast reaches; an infinite maxDistance means this.
  static constexpr float kMaxCastDistance = 100000.0f;

  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // ----- [SECTION] Bodies ---------------------------------------------------------------------------
  // Makes a body. Bad values are logged and replaced, never refused: a layer outside 0..31 becomes 0,
  // a non-positive size becomes 1 mm, a dynamic mass that is not > 0 becomes 1, a non-finite pose the
  // origin.
  BodyId CreateBody(const BodyDesc& desc);
  // Removes the body; its handle (and every copy) goes stale. Its ignore pairs and trigger overlaps
  // are forgotten. Sleeping bodies that lay on it wake up.
  bool DestroyBody(BodyId id);
  bool IsValid(BodyId id) const;
  std::size_t BodyCount() const;

  // Teleports the body: the pose is set now and the move is not motion (a kinematic body moved this
  // way pushes nothing). A dynamic body keeps its velocities.
  bool SetPose(BodyId id, const math::Vec3& position, const math::Quat& rotation);
  // For kinematic bodies: sets the pose now, and the next Step treats the change as motion, so dynamic
  // bodies in the way are pushed. Other kinds behave as SetPose().
  bool MoveKinematic(BodyId id, const math::Vec3& position, const math::Quat& rotation);
  std::optional<math::Vec3> GetPosition(BodyId id) const;
  std::optional<math::Quat> GetRotation(BodyId id) const;

  // Replaces the shape and its centre in the body frame; the body's origin stays where it is.
  bool SetShape(BodyId id, const Shape& shape, const math::Vec3& center);
  std::optional<Shape> GetShape(BodyId id) const;  // as given, before scale
  // Rebuilds the shape at a new scale (see BodyDesc::scale); a dynamic body's inertia follows.
  bool SetScale(BodyId id, const math::Vec3& scale);

  // A disabled body keeps its state but takes part in nothing; enabling it again makes overlaps that
  // exist then new trigger enters at the next Step.
  bool SetEnabled(BodyId id, bool enabled);
  bool IsEnabled(BodyId id) const;  // false for a stale handle
  bool SetLayer(BodyId id, int layer);
  std::optional<int> GetLayer(BodyId id) const;
  bool SetTrigger(BodyId id, bool isTrigger);
  bool IsTrigger(BodyId id) const;  // false for a stale handle
  // Changing the motion kind keeps the pose; a body that stops being dynamic loses its velocities.
  bool SetMotion(BodyId id, Motion motion);
  std::optional<Motion> GetMotion(BodyId id) const;
  bool SetUserData(BodyId id, std::uint64_t userData);
  std::optional<std::uint64_t> GetUserData(BodyId id) const;

  // Bodies a and b stop (or resume) colliding with each other and raising trigger enters for each
  // other. Casts are not affected; use the queries' `ignore` list there.
  bool IgnoreCollision(BodyId a, BodyId b, bool ignore = true);
  bool IsIgnoringCollision(BodyId a, BodyId b) const;

  // ----- [SECTION] Dynamics ---------------------------------------------------------------------------
  // Forces, velocities and sleep act on dynamic bodies only; on other kinds they return false and do
  // nothing. Every force, impulse and velocity set wakes the body.
  bool SetMass(BodyId id, float mass);
  std::optional<float> GetMass(BodyId id) const;
  bool SetUseGravity(BodyId id, bool useGravity);
  std::optional<bool> GetUseGravity(BodyId id) const;
  bool SetDrag(BodyId id, float drag);
  bool SetAngularDrag(BodyId id, float angularDrag);
  bool SetMaxAngularVelocity(BodyId id, float radiansPerSecond);

  bool SetVelocity(BodyId id, const math::Vec3& velocity);
  // A kinematic body reports the velocity of its last MoveKinematic()/MoveCharacter() motion.
  std::optional<math::Vec3> GetVelocity(BodyId id) const;
  // Clamped to the body's max angular velocity.
  bool SetAngularVelocity(BodyId id, const math::Vec3& radiansPerSecond);
  std::optional<math::Vec3> GetAngularVelocity(BodyId id) const;

  bool AddForce(BodyId id, const math::Vec3& force, ForceMode mode = ForceMode::kForce);
  // `force` in the body's own axes.
  bool AddRelativeForce(BodyId id, const math::Vec3& force, ForceMode mode = ForceMode::kForce);
  // A force at a world point: it also turns the body about its centre of mass.
  bool AddForceAtPosition(BodyId id, const math::Vec3& force, const math::Vec3& position,
                          ForceMode mode = ForceMode::kForce);
  bool AddTorque(BodyId id, const math::Vec3& torque, ForceMode mode = ForceMode::kForce);
  bool AddRelativeTorque(BodyId id, const math::Vec3& torque, ForceMode mode = ForceMode::kForce);
  // A blast at `center`: the body is pushed through its centre of mass along the line from
  // (`center` − up × `upwardsModifier`) to its centre of mass (a positive modifier lifts what it hits),
  // with `force` × (1 − d / `radius`), d being the distance from `center` to the body's surface (0 when
  // inside). Beyond `radius` nothing happens; a radius of 0 gives the full force at any distance.
  // Returns whether a force was applied.
  bool AddExplosionForce(BodyId id, float force, const math::Vec3& center, float radius,
                         float upwardsModifier = 0, ForceMode mode = ForceMode::kForce);

  // Puts the body to sleep now (velocities zeroed); it wakes when touched, pushed or given a force.
  bool Sleep(BodyId id);
  bool WakeUp(BodyId id);
  bool IsSleeping(BodyId id) const;  // false for stale handles and bodies that are not dynamic

  void SetGravity(const math::Vec3& gravity);  // default (0, −9.81, 0)
  math::Vec3 GetGravity() const;

  // ----- [SECTION] Step and trigger events ------------------------------------------------------------
  // One fixed step of `dt` seconds (the engine calls it at 1/50 s). A dt that is not > 0 moves nothing
  // and reports no enters.
  void Step(float dt);
  // The pairs whose overlap began during the last Step(), sorted by slot, each once per overlap start:
  // a body that stays inside raises nothing more; leaving and coming back raises a new enter. A trigger
  // and a solid, or two triggers, make a pair; two solids never do, and neither do two static bodies
  // (level geometry touching a trigger volume is not an enter). Valid until the next Step(); bodies may
  // be destroyed while it is walked (the list stays as it is, so check handles with IsValid()).
  const std::vector<TriggerEvent>& TriggerEnters() const;

  // ----- [SECTION] Queries --------------------------------------------------------------------------
  // Closest hit along the ray (of two at the same distance, the lower slot's).
  std::optional<RaycastHit> Raycast(const RayQuery& query) const;
  // Every body hit (once each, at its entry point), nearest first.
  std::vector<RaycastHit> RaycastAll(const RayQuery& query) const;
  // The same into `out` (cleared first; its capacity is reused). Returns the count.
  std::size_t RaycastAll(const RayQuery& query, std::vector<RaycastHit>& out) const;
  // Closest contact of a swept sphere; bodies the sphere touches at its start are passed over. The
  // hit's point is the contact point and its distance the distance the centre travelled.
  std::optional<RaycastHit> SphereCast(const SphereCastQuery& query) const;
  // Closest hit on the segment from `from` to `to`.
  std::optional<RaycastHit> Linecast(const LineQuery& query) const;
  std::optional<RaycastHit> Linecast(const math::Vec3& from, const math::Vec3& to,
                                     LayerMask layerMask = kAllLayers) const;
  // The same, answered from `memo` when it holds the same query and no body on the mask's layers has
  // changed since; the answer is then the one a full cast would give.
  std::optional<RaycastHit> Linecast(const LineQuery& query, LineMemo& memo) const;
  // Grows whenever a body on one of the mask's layers changes in a way a query could see: placed,
  // reshaped, relayered, enabled or disabled, made or destroyed, moved by a step.
  std::uint64_t LayerStamp(LayerMask mask) const;
  // Bodies touching or inside the sphere, in slot order.
  std::vector<BodyId> OverlapSphere(const OverlapQuery& query) const;
  std::size_t OverlapSphere(const OverlapQuery& query, std::vector<BodyId>& out) const;
  // The point of the body's shape nearest to `point` (`point` itself when inside).
  std::optional<math::Vec3> ClosestPoint(BodyId id, const math::Vec3& point) const;

  // ----- [SECTION] Character mover ------------------------------------------------------------------
  // Moves a capsule body (meant to be kinematic) by `displacement`: it climbs ledges up to stepOffset,
  // slides along walls and steep slopes, stands on ground no steeper than the slope limit, keeps
  // skinWidth off what it touches, and never passes through solid bodies on params.layerMask (the sweep
  // is continuous, so a long displacement stops at the first obstacle). Triggers do not block it; it
  // raises their enters at the next Step(). Starting inside a solid, it is first pushed out.
  // While the last move of this body ended grounded and the move is not upward, it also follows the
  // ground down by up to stepOffset (stairs and slopes downwards).
  // nullopt for a stale handle, a disabled body or a shape that is not a capsule.
  std::optional<MoveResult> MoveCharacter(BodyId id, const math::Vec3& displacement,
                                          const MoveParams& params = {});

  struct Impl;  // WorldImpl.h; only the physics module's own files see inside

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace physics
