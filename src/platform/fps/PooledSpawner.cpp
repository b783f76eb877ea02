/*
 * Lends out copies of templates and takes them back, so that repeated spawns reuse objects.
 * `pools` holds the settings and `state_` the records of the copies, matched by index. A spawn
 * drops the records of destroyed copies, looks for an inactive copy, else makes or recycles one,
 * then places and activates it. Returns are not reported: the spawner learns of one by finding the
 * copy's active flag off at the next spawn from that pool. One counter, `stamp_`, orders both
 * spawns and returns.
 */
#include "platform/fps/PooledSpawner.h"

#include <memory>
#include <string>

#include "platform/engine/Content.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/fps/DecalFader.h"

namespace fps {

namespace {

// Moves an inactive copy to the scene's roots, keeping its world scale (placement is set by the spawn).
// Engine::Adopt is used rather than SetParent(nullptr): the latter leaves the object outside the scene
// (it then reads inactive in the hierarchy whatever its flag), which would make every spawn invisible.
void MoveToRoots(engine::GameObject& copy) {
  engine::Engine& eng = copy.engine();
  // Read before the detach, while the parent's scale still counts: under a spawner scaled by 2, a
  // copy with local scale 1 gives 2 here and keeps that size at the roots.
  const math::Vec3 scale = copy.transform().lossyScale();
  if (std::unique_ptr<engine::GameObject> owned = eng.DetachFromParent(copy)) {
    copy.transform().localScale = scale;
    eng.Adopt(std::move(owned));
  }
}

}  // namespace

LONGSHOT_REGISTER(PoolEntry);
LONGSHOT_REGISTER(PooledSpawner);

void PooledSpawner::Describe(engine::TypeBuilder<PooledSpawner>& b) {
  b.Field("pools", &PooledSpawner::pools).Field("detachOnSpawn", &PooledSpawner::detachOnSpawn);
}

PooledSpawner* PooledSpawner::Find(engine::Engine& engine) {
  if (auto* found = engine.FindFirst<PooledSpawner>()) return found;
  return engine.FindFirst<PooledSpawner>(engine::FindMode::kIncludeInactive);
}

void PooledSpawner::OnCreate() {
  state_.resize(pools.size());
  for (std::size_t i = 0; i < pools.size(); ++i) {
    // The cap wins over the prewarm count: prewarm 50 with maxCount 32 makes 32, while maxCount 0
    // allows all 50. A negative prewarm makes none.
    const int want =
        std::max(0, pools[i].maxCount > 0 ? std::min(pools[i].prewarm, pools[i].maxCount) : pools[i].prewarm);
    state_[i].copies.reserve(static_cast<std::size_t>(std::max(want, pools[i].maxCount)));
    for (int n = 0; n < want; ++n)
      if (!Make(static_cast<int>(i))) break;
  }
}

void PooledSpawner::OnDestroy() {
  state_.clear();
}

PooledSpawner::Pool* PooledSpawner::PoolAt(int poolIndex) {
  if (poolIndex < 0 || poolIndex >= static_cast<int>(pools.size())) return nullptr;
  // Catches up when `pools` has more entries than there are records. The resize can move the Pool
  // objects, so a Pool pointer must not be held across it; Spawn's pointer survives Make because
  // the sizes already agree by then.
  if (state_.size() < pools.size()) state_.resize(pools.size());
  return &state_[static_cast<std::size_t>(poolIndex)];
}

const PooledSpawner::Pool* PooledSpawner::PoolAt(int poolIndex) const {
  if (poolIndex < 0 || poolIndex >= static_cast<int>(pools.size()) ||
      poolIndex >= static_cast<int>(state_.size()))
    return nullptr;
  return &state_[static_cast<std::size_t>(poolIndex)];
}

void PooledSpawner::Forget(Pool& pool) {
  std::erase_if(pool.copies, [](const Copy& c) { return !c.object; });
}

engine::GameObject* PooledSpawner::Make(int poolIndex) {
  Pool& pool = *PoolAt(poolIndex);
  const PoolEntry& entry = pools[static_cast<std::size_t>(poolIndex)];
  if (!entry.prefab) {
    if (!pool.warned)
      engine::Log::Error("PooledSpawner " + gameObject().Path() + ": pools[" + std::to_string(poolIndex) +
                         "] has no prefab; nothing spawns from it (set its \"prefab\" to a template name)");
    pool.warned = true;
    return nullptr;
  }
  engine::GameObject* made = engine().Instantiate(entry.prefab, &gameObject());
  if (!made) return nullptr;
  made->SetActive(false);
  for (auto* fader : made->GetComponentsInChildren<DecalFader>(true))
    fader->spawner.Reset(this);
  // This may move the Copy records, so pointers into `copies` do not outlive a call to Make. Spawn
  // takes `back()` only afterwards.
  pool.copies.push_back(Copy{.object = made, .spawned = 0, .freed = ++stamp_, .wasFree = true});
  return made;
}

engine::GameObject* PooledSpawner::Spawn(int poolIndex, const math::Vec3& position,
                                         const math::Quat& rotation) {
  Pool* pool = PoolAt(poolIndex);
  if (!pool) {
    engine::Log::Error("PooledSpawner " + gameObject().Path() + ": no pool " + std::to_string(poolIndex) +
                       " (it has " + std::to_string(pools.size()) + ")");
    return nullptr;
  }
  // Must come before the loop below, which dereferences each record, and before the cap check,
  // which counts them.
  Forget(*pool);
  const PoolEntry& entry = pools[static_cast<std::size_t>(poolIndex)];

  // Note when copies became free (their holders deactivate them), so the longest-free goes first.
  Copy* chosen = nullptr;
  for (Copy& c : pool->copies) {
    const bool free = !c.object->activeSelf();
    // Stamped once, at the first spawn that finds the copy inactive. Copies returned between two
    // spawns are therefore ordered by their place in the list, behind those noticed earlier: with
    // stamps 4 and 9 present, 4 is reused first.
    if (free && !c.wasFree) c.freed = ++stamp_;
    c.wasFree = free;
    if (free && (!chosen || c.freed < chosen->freed)) chosen = &c;
  }
  if (!chosen) {
    const bool full = entry.maxCount > 0 && static_cast<int>(pool->copies.size()) >= entry.maxCount;
    if (!full) {
      if (!Make(poolIndex)) return nullptr;
      chosen = &pool->copies.back();
    } else if (entry.recycleOldest && !pool->copies.empty()) {
      chosen = &pool->copies.front();
      // No copy is free at this point, so the lowest `spawned` stamp is the oldest one in use: of
      // 12, 7 and 15, the copy with 7 is taken.
      for (Copy& c : pool->copies)
        if (c.spawned < chosen->spawned) chosen = &c;
      chosen->object->SetActive(false);  // its components see it leave before it comes back
    } else {
      if (!pool->warned)
        engine::Log::Warning("PooledSpawner " + gameObject().Path() + ": pools[" + std::to_string(poolIndex) +
                             "] is full (" + std::to_string(entry.maxCount) +
                             " copies in use) and may not recycle; the spawn is dropped");
      pool->warned = true;
      return nullptr;
    }
  }

  engine::GameObject* copy = chosen->object.Get();
  chosen->spawned = ++stamp_;
  chosen->wasFree = false;
  if (detachOnSpawn) {
    if (copy->parent()) MoveToRoots(*copy);  // inactive here: free, or recycled above
  } else if (copy->parent() != &gameObject())
    copy->SetParent(&gameObject(), true);
  // Placed before it is activated, because components read the transform in OnActivate: a
  // Projectile takes its launch position there.
  copy->transform().SetPosition(position);
  copy->transform().SetRotation(rotation);
  copy->SetActive(true);
  return copy;
}

void PooledSpawner::Despawn(engine::GameObject& copy) {
  if (PoolOf(copy) < 0) {
    engine::Log::Warning("PooledSpawner " + gameObject().Path() + ": " + copy.Path() +
                         " was not made by this pool; it is left alone");
    return;
  }
  copy.SetActive(false);
  if (copy.parent() != &gameObject()) copy.SetParent(&gameObject(), true);
}

void PooledSpawner::Release(engine::GameObject& object) {
  PooledSpawner* spawner = Find(object.engine());
  // Only the first spawner found is asked. A copy that belongs to another one is merely
  // deactivated, which its own spawner still reads as free.
  if (spawner && spawner->PoolOf(object) >= 0)
    spawner->Despawn(object);
  else
    object.SetActive(false);
}

int PooledSpawner::PoolOf(const engine::GameObject& object) const {
  for (std::size_t p = 0; p < state_.size(); ++p)
    for (const Copy& c : state_[p].copies)
      if (c.object.Get() == &object) return static_cast<int>(p);
  return -1;
}

int PooledSpawner::liveCount(int poolIndex) const {
  const Pool* pool = PoolAt(poolIndex);
  if (!pool) return 0;
  int n = 0;
  // Being const, this cannot drop the records of destroyed copies, so it skips them.
  for (const Copy& c : pool->copies)
    if (c.object) ++n;
  return n;
}

int PooledSpawner::freeCount(int poolIndex) const {
  const Pool* pool = PoolAt(poolIndex);
  if (!pool) return 0;
  int n = 0;
  for (const Copy& c : pool->copies)
    if (c.object && !c.object->activeSelf()) ++n;
  return n;
}

}  // namespace fps
