#pragma once
// One pool of a PooledSpawner: the template it copies and how many copies it keeps.
#include "platform/engine/Registry.h"

namespace fps {

struct PoolEntry {
  engine::TemplateRef prefab;
  // Copies made when the spawner is created, ready for the first spawns.
  int prewarm = 0;
  // The most copies alive at once (0: no limit).
  int maxCount = 32;
  // At the cap with none free, the copy spawned longest ago is taken back and reused (bullet marks);
  // otherwise the spawn fails.
  bool recycleOldest = true;

  static void Describe(engine::TypeBuilder<PoolEntry>& b) {
    b.Field("prefab", &PoolEntry::prefab)
        .Field("prewarm", &PoolEntry::prewarm)
        .Field("maxCount", &PoolEntry::maxCount)
        .Field("recycleOldest", &PoolEntry::recycleOldest);
  }
};

}  // namespace fps
