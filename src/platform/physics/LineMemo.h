#pragma once
// One caller's last line cast, kept with what its answer depended on: the same cast asked again while no
// body of the layers it tests has changed (placed, reshaped, enabled, made or destroyed, moved by a step)
// gets the same answer without walking the broadphase. An enemy standing in a fight asks the same line of
// sight every frame, and the level's walls and the player rarely change meanwhile.
#include "platform/physics/LineQuery.h"
#include "platform/physics/RaycastHit.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace physics {

class LineMemo {
 public:
  // Forgets the answer: the next cast is made in full.
  void Clear() { valid_ = false; }
  // Room for an ignore list of `count` bodies, so that remembering one allocates nothing mid-game.
  void Reserve(std::size_t count) { ignore_.reserve(count); }

 private:
  friend class World;
  bool valid_ = false;
  LineQuery query_;  // with `ignore` pointing nowhere: the bodies are kept in ignore_
  std::vector<BodyId> ignore_;
  std::uint64_t stamp_ = 0;  // World::LayerStamp() of the query's mask when answered
  std::optional<RaycastHit> hit_;
};

}  // namespace physics
