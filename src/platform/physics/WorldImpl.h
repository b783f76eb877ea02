#pragma once
// Inside of physics::World, shared by World.cpp (bodies, dynamics, step), WorldQueries.cpp and
// WorldMover.cpp. Only those files include Bullet.
#include "platform/physics/PlacedShape.h"
#include "platform/physics/World.h"

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace physics {

inline btVector3 ToBt(const math::Vec3& v) {
  return {v.x, v.y, v.z};
}
inline math::Vec3 FromBt(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const math::Quat& q) {
  return {q.x, q.y, q.z, q.w};
}
inline math::Quat FromBt(const btQuaternion& q) {
  return math::Quat(q.w(), q.x(), q.y(), q.z());
}

// One slot of the body table. A Bullet rigid body stands for every kind (static ones have mass 0), so a
// motion change needs no new object. The Bullet body's transform is the shape centre's, which is also
// the centre of mass; the body's origin is found through `scaledCenter`.
struct BodyRecord {
  std::uint32_t generation = 1;
  bool alive = false;
  BodyDesc desc;      // the current settings; desc.position and desc.rotation are not kept up to date
  Shape scaledShape;  // desc.shape after desc.scale, as the Bullet shape and the casts see it
  math::Vec3 scaledCenter{0, 0, 0};
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btRigidBody> rigid;
  bool inWorld = false;
  bool moverGrounded = false;   // the last MoveCharacter() ended on walkable ground
  std::vector<BodyId> ignored;  // IgnoreCollision partners (few)
  // Counts every change of the body's placement, shape, layer or membership of the world, so that a
  // character resting beside it can tell that nothing near it changed.
  std::uint32_t version = 0;
  // Where the last stand (no move across, none upward) left a character's capsule when it did not move it
  // at all, with a digest of what then lay within reach of a stand there: the same stand from the same
  // place among the same unchanged neighbours ends the same, and MoveCharacter skips it.
  struct Rest {
    bool valid = false;
    btVector3 origin{0, 0, 0};
    MoveParams params;
    std::uint32_t selfVersion = 0;
    std::uint32_t count = 0;
    std::uint64_t digest = 0;
    MoveResult result;
  } rest;
};

// Rejects broadphase pairs that need no contact: a trigger in the pair (trigger overlaps are found
// by World::Impl::FindTriggerOverlaps), neither body dynamic, or an ignored pair.
struct PairFilter : btOverlapFilterCallback {
  World::Impl* impl = nullptr;
  bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
};

// Bullet's world with our drag and angular-speed limit applied after the solver, before the poses are
// integrated, so the limit holds for the motion of the step itself.
class DynamicsWorld : public btDiscreteDynamicsWorld {
 public:
  DynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                btCollisionConfiguration* config, World::Impl* impl)
      : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config), impl_(impl) {}

 protected:
  void integrateTransforms(btScalar timeStep) override;

 private:
  World::Impl* impl_;
};

// Bullet makes its pools whole at the start and touches every page of them (4,096 contact manifolds,
// 3.6 MB, and as many collision algorithms); a level keeps far fewer pairs in contact, and past its pool
// Bullet takes each from the heap, which changes nothing that it computes.
inline btDefaultCollisionConstructionInfo SmallPools() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 256;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
  return info;
}

struct World::Impl {
  Impl();
  ~Impl();

  btDefaultCollisionConfiguration config{SmallPools()};
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  DynamicsWorld world{&dispatcher, &broadphase, &solver, &config, this};
  PairFilter pairFilter;
  math::Vec3 gravity{0, -9.81f, 0};

  std::vector<BodyRecord> bodies;
  // The slots of the dynamic bodies, listed again when a body is made, destroyed or changes its motion.
  std::vector<std::uint32_t> dynamics;
  bool dynamicsChanged = true;
  std::vector<std::uint32_t> freeSlots;
  // Per layer, a count of the changes of its bodies that queries can see (World::LayerStamp()).
  std::array<std::uint64_t, kLayerCount> layerVersions{};
  std::size_t liveCount = 0;

  // Trigger pairs overlapping after the last step, as sorted PairKey()s, and the enters of that step.
  std::vector<std::uint64_t> overlaps;
  std::vector<std::uint64_t> overlapsScratch;
  std::vector<TriggerEvent> enters;

  // Scratch of the queries (candidates from the broadphase, hits before sorting).
  std::vector<std::uint32_t> candidates;
  std::vector<RaycastHit> hitsScratch;

  // Scratch of the character mover: what may block the capsule near one move, each with the shape
  // that its sweeps test (the obstacle grown by the capsule's segment), gathered once a move.
  // The shapes are placed only when a sweep or a push-out first comes near the obstacle: in a crowd most
  // of what a move gathers lies within the gathered box but never near the capsule's path.
  struct Obstacle {
    std::uint32_t slot = 0;
    bool placed = false;   // `shape`, `grown`, `exact` and `leaning` are set
    bool exact = false;    // `grown` holds the grown shape
    bool leaning = false;  // a leaning capsule, met exactly through `shape`; neither: Bullet's sweep
    PlacedShape shape;     // the obstacle as it is
    PlacedShape grown;
    // The overlap last found with the capsule at `pushAt` (a push-out and the sweep that follows it from
    // the same place ask the same question).
    bool pushKnown = false;
    math::Vec3 pushAt{0, 0, 0};
    std::optional<PlacedShape::Push> push;
    // The obstacle's bounds grown by the capsule's half size: the capsule's centre can touch the
    // obstacle only inside them.
    math::Vec3 reachMin{0, 0, 0}, reachMax{0, 0, 0};
  };
  std::vector<Obstacle> obstacles;

  BodyRecord* Find(BodyId id);
  const BodyRecord* Find(BodyId id) const;
  BodyId IdOf(std::uint32_t slot) const { return {slot, bodies[slot].generation}; }
  static std::uint64_t PairKey(std::uint32_t a, std::uint32_t b) {
    if (a > b) std::swap(a, b);
    return (std::uint64_t{a} << 32) | b;
  }
  bool Ignoring(std::uint32_t a, std::uint32_t b) const;
  // Records a change of the body's placement, shape, layer or membership of the world.
  void Touch(BodyRecord& r) {
    ++r.version;
    ++layerVersions[static_cast<std::size_t>(r.desc.layer)];
  }

  // Bullet-side state from the record: shape, mass, flags, gravity; the transform from a pose.
  void BuildShape(BodyRecord& r);
  void ApplyMotion(BodyRecord& r);
  btTransform CenterTransform(const BodyRecord& r, const math::Vec3& position,
                              const math::Quat& rotation) const;
  math::Vec3 PositionOf(const BodyRecord& r) const;
  // Takes the body out of Bullet's world and puts it back when enabled, so that pair filtering and
  // cached contact algorithms see its new shape, flags or ignore list.
  void Unlink(BodyRecord& r);
  void Link(BodyRecord& r);
  void Relink(BodyRecord& r) {
    Unlink(r);
    Link(r);
  }
  void ForgetOverlaps(std::uint32_t slot);
  // Whether the world holds a dynamic body (refreshing `dynamics` when bodies came, went or changed).
  bool AnyDynamic();
  // Wakes the dynamic bodies whose bounds meet the given box (something under them moved or went).
  void WakeAround(const btVector3& aabbMin, const btVector3& aabbMax);
  void ApplyDragAndLimits(float dt);

  PlacedShape Placed(const BodyRecord& r) const;
  bool Accepts(std::uint32_t slot, LayerMask mask, bool hitTriggers, std::span<const BodyId> ignore) const;
  // Slots whose broadphase bounds meet the ray (grown by `extent`) or the box, into `candidates`.
  void RayCandidates(const math::Vec3& from, const math::Vec3& dir, float length, float extent);
  void BoxCandidates(const btVector3& aabbMin, const btVector3& aabbMax);
  // Whether the two bodies' shapes overlap now (Bullet's narrow phase at their current poses).
  bool ShapesOverlap(BodyRecord& a, BodyRecord& b);
  void FindTriggerOverlaps();
};

}  // namespace physics
