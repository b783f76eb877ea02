#pragma once
// PooledSpawner: the scene's object pool. Each entry of `pools` copies one template; a spawn reuses a
// copy that is free before it makes a new one, so steady play (shells, projectiles, bullet marks)
// allocates nothing once the pools are warm.
//
// Contract:
// - Copies are made under the spawner's own object and kept there inactive. A copy is free while its own
//   active flag is off, wherever it hangs: whoever is done with a copy returns it by Despawn(copy), or by
//   moving it under the spawner's object and deactivating it (what the game's mine does with the bullet
//   marks stuck on it), or by deactivating it in place.
// - Spawn(pool, position, rotation) takes a free copy of that pool (the one freed longest ago first, then
//   creates one while under `maxCount`; at the cap, with `recycleOldest`, the copy spawned longest ago),
//   moves it to the scene's roots (`detachOnSpawn`) or leaves it under the spawner, places it and
//   activates it, so its components see OnActivate at the new place. Returns nullptr (logged once per
//   pool) for an unknown index, an entry without a template, or a full pool that may not recycle.
// - Copies destroyed by others (a mark on a crate that was destroyed) are forgotten and count no more.
// - Every DecalFader in a copy is told the spawner (its `spawner`), so it can come back after fading.
//
// Content: {"type": "PooledSpawner", "pools": [{"prefab": "BulletMark", "prewarm": 16, "maxCount": 64}]}
#include <cstdint>
#include <vector>

#include "platform/engine/Registry.h"
#include "platform/fps/PoolEntry.h"
#include "platform/math/Math.h"

namespace fps {

class PooledSpawner : public engine::Component {
 public:
  std::vector<PoolEntry> pools;
  bool detachOnSpawn = true;

  engine::GameObject* Spawn(int poolIndex, const math::Vec3& position, const math::Quat& rotation);
  // Pool 0.
  engine::GameObject* Spawn(const math::Vec3& position, const math::Quat& rotation) {
    return Spawn(0, position, rotation);
  }
  // Takes a copy back: under the spawner's object, inactive. Objects the spawner did not make are
  // logged and left alone.
  void Despawn(engine::GameObject& copy);
  // The pool that made `object`, or -1.
  int PoolOf(const engine::GameObject& object) const;
  // Live copies of a pool, and how many of them are free.
  int liveCount(int poolIndex) const;
  int freeCount(int poolIndex) const;

  // The first spawner of the scene (active ones first), or nullptr.
  static PooledSpawner* Find(engine::Engine& engine);
  // Done with `object`: back to the scene's spawner when it made the object, otherwise only hidden.
  static void Release(engine::GameObject& object);

  void OnCreate() override;
  void OnDestroy() override;

  static void Describe(engine::TypeBuilder<PooledSpawner>& b);

 private:
  struct Copy {
    engine::Ref<engine::GameObject> object;
    std::uint64_t spawned = 0;  // spawn stamp: higher is more recent
    std::uint64_t freed = 0;    // stamp of when it was last seen returned
    bool wasFree = true;
  };
  struct Pool {
    std::vector<Copy> copies;
    bool warned = false;
  };
  engine::GameObject* Make(int poolIndex);
  void Forget(Pool& pool);
  Pool* PoolAt(int poolIndex);
  const Pool* PoolAt(int poolIndex) const;

  std::vector<Pool> state_;
  std::uint64_t stamp_ = 0;
};

}  // namespace fps
