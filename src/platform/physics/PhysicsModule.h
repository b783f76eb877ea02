#pragma once
// The physics engine module: owns the World, keeps it in step with the scene's colliders, rigid bodies
// and character controllers, runs the physics step and delivers trigger enters, and answers the game's
// queries in terms of colliders.
//
// [SECTION] The fixed step (OnFixedStep, after every FixedTick of that step)
//   1. Rigid bodies apply fields written since the last step; colliders carry over placement, scale,
//      layer, trigger flag and shape changes (kinematic ones as motion, others as teleports).
//   2. World::Step(dt).
//   3. Every awake dynamic body's pose is written into its Rigidbody's object's transform, and the
//      Rigidbody's other colliders are moved along with it.
//   4. Trigger enters, in the world's order. For each pair still live (both colliders enabled on
//      active objects, bodies enabled), OnTriggerEnter(other) runs on every enabled component of the
//      trigger collider's object, then OnTriggerEnter(trigger) on every enabled component of the other
//      collider's object; each side's Rigidbody object hears it too when it is another object. Handlers
//      may disable, deactivate or destroy anything: components and objects gone or inactive by their
//      turn are skipped, a collider destroyed or disabled in a handler raises nothing more this step,
//      and a handler never receives a destroyed collider.
//
// [SECTION] Queries
// Casts and overlaps see the colliders as of the last step or SyncTransforms() (a placement written by
// game code since then is not yet seen; CharacterController::Move is seen at once). A hit's collider
// leads to its object (layer, tag) and its Rigidbody. Triggers are reported according to the query's
// `triggers` and, by default, `queriesHitTriggers`. Casts never hit a shape they start inside. Each
// query reuses scratch space: a steady frame of queries allocates nothing (use the `out` overloads).
//
// Reach it as physics::Physics(engine) (Physics.h) or engine.Get<PhysicsModule>(). Not thread-safe.
#include <optional>
#include <span>
#include <vector>

#include "platform/engine/Module.h"
#include "platform/engine/Ref.h"
#include "platform/physics/ColliderHit.h"
#include "platform/physics/World.h"

namespace engine {
class Component;
class Engine;
class GameObject;
}  // namespace engine

namespace physics {

class CharacterController;
class Collider;
class Rigidbody;

class PhysicsModule : public engine::Module {
 public:
  explicit PhysicsModule(engine::Engine& engine);
  ~PhysicsModule() override;

  // Whether queries with QueryTriggerInteraction::kUseGlobal report trigger volumes.
  bool queriesHitTriggers = true;

  // The queries take the world's own parameters (RayQuery.h and its neighbours); `ignore` lists bodies, a
  // collider's being Collider::body(). Closest hit along the ray.
  std::optional<ColliderHit> Raycast(const RayQuery& query);
  // Every collider hit (once each), nearest first.
  std::vector<ColliderHit> RaycastAll(const RayQuery& query);
  std::size_t RaycastAll(const RayQuery& query, std::vector<ColliderHit>& out);
  // Closest contact of a swept sphere (point: the contact; distance: how far the centre travelled).
  std::optional<ColliderHit> SphereCast(const SphereCastQuery& query);
  // Closest hit on the segment from `from` to `to`.
  std::optional<ColliderHit> Linecast(const LineQuery& query);
  std::optional<ColliderHit> Linecast(const math::Vec3& from, const math::Vec3& to,
                                      LayerMask layerMask = kAllLayers);
  // The same, remembered in `memo` (World::Linecast with a LineMemo) for a caller that asks it again.
  std::optional<ColliderHit> Linecast(const LineQuery& query, LineMemo& memo);
  // Colliders touching or inside the sphere, in the world's order.
  std::vector<Collider*> OverlapSphere(const OverlapQuery& query);
  std::size_t OverlapSphere(const OverlapQuery& query, std::vector<Collider*>& out);

  // Carries every change of the scene's colliders and rigid bodies over to the world now (step 1 above),
  // for code that moves things and casts against them in the same frame.
  void SyncTransforms();
  // The collider that owns `body`, or nullptr (a stale handle, or a body made directly on world()).
  Collider* ColliderOf(BodyId body) const;

  // The world itself, for tools and tests. Bodies made on it directly have no collider: a collider query
  // whose closest hit is such a body reports no hit, and the lists leave them out.
  World& world() { return world_; }
  const World& world() const { return world_; }
  std::size_t activeColliderCount() const { return colliders_.size(); }

  void OnFixedStep(float dt) override;

 private:
  friend class Collider;
  friend class Rigidbody;
  friend class CharacterController;

  // Called by the components' hooks.
  void Activate(Collider& collider);
  void Deactivate(Collider& collider);
  void Forget(Collider& collider);
  void Activate(Rigidbody& rigidbody);
  void Deactivate(Rigidbody& rigidbody);

  // Step 1 for one collider; `teleport` sets the pose even of kinematic bodies (no motion).
  template <class T>
  static void RemoveAt(std::vector<T*>& list, T& item);
  void Sync(Collider& collider, bool teleport = false);
  void Sync(Rigidbody& rigidbody);
  // CharacterController::Move: syncs the controller, moves its capsule and writes its object's position.
  std::optional<MoveResult> MoveCharacter(CharacterController& controller, const math::Vec3& displacement);
  // Joins the collider to its nearest enabled Rigidbody other than `leaving` (or makes it static).
  void Attach(Collider& collider, const Rigidbody* leaving);
  void Detach(Collider& collider);
  // Chooses the primary collider and gives each attached collider its motion and the primary the fields.
  void Rebuild(Rigidbody& rigidbody);
  void SetMotion(Collider& collider, Motion motion);
  void IgnoreCharacterPairs(Collider& collider);
  void PullPoses();
  void DeliverTriggers();
  void Deliver(engine::GameObject& receiver, Collider& argument);
  bool Live(const Collider& collider) const;
  // `query` with kUseGlobal replaced by what queriesHitTriggers says, for the world.
  template <class Query>
  Query Resolved(Query query) const;
  std::optional<ColliderHit> ToHit(const std::optional<RaycastHit>& hit) const;

  engine::Engine& engine_;
  World world_;
  std::vector<Collider*> colliders_;     // active colliders (listIndex_ is the position)
  std::vector<Rigidbody*> rigidbodies_;  // active rigid bodies (listIndex_ is the position)
  std::vector<Collider*> bySlot_;        // body slot -> owning collider
  std::vector<TriggerEvent> events_;     // the step's enters, copied before any handler runs
  std::vector<engine::Ref<engine::Component>> receivers_;
  std::vector<RaycastHit> hitScratch_;
  std::vector<BodyId> overlapScratch_;
};

}  // namespace physics
