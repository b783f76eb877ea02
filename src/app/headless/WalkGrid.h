#pragma once
// The level's ground as the autoplay bot plans its walks on it: a square grid seen from above, each cell
// holding the height of the highest surface under a standing player's disc at its centre. It is what a
// player knows of a level they have walked before: where the walls, roofs and kerbs are. Only the physics
// world's colliders at the time of Build count, on the layers of `layerMask` (the bot leaves the
// characters out), and never trigger volumes.
//
// Moves go to the eight neighbours. A step up of at most `stepHeight` is walked, one of at most
// `jumpHeight` is jumped (at a cost), anything higher is a wall; a step down of any height is taken (a
// drop beyond `safeDrop` costs in proportion: the landing hurts). A diagonal move needs both cells beside
// it passable too, so a path never cuts a corner.
//
// Paths are searched from a start cell outward in order of cost (Dijkstra), until a caller's test accepts
// a cell; the search's arrays are kept between calls (no allocation once the first search has run).
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include "platform/math/Math.h"
#include "platform/physics/LayerMask.h"

namespace physics {
class PhysicsModule;
}

namespace headless {

class WalkGrid {
 public:
  struct Options {
    float cell = 1.0f;         // metres along a side
    float radius = 0.4f;       // the disc a standing player needs
    float stepHeight = 0.45f;  // walked up without a jump
    float jumpHeight = 1.0f;   // jumped up
    float safeDrop = 5.0f;     // dropped without harm
    float ceiling = 200.0f;    // the casts start here, above every roof
    physics::LayerMask layerMask = physics::kAllLayers;
  };
  static constexpr float kNoFloor = -std::numeric_limits<float>::infinity();

  // Casts a disc down at every cell centre of the rectangle [min, max] (x, z). Empty when the rectangle is.
  void Build(physics::PhysicsModule& physics, math::Vec2 min, math::Vec2 max, const Options& options);

  bool empty() const { return top_.empty(); }
  int size() const { return static_cast<int>(top_.size()); }
  const Options& options() const { return options_; }
  // The cell holding the point (x, z), or -1 outside the grid.
  int CellAt(const math::Vec3& point) const;
  // The centre of the cell at its surface's height.
  math::Vec3 Centre(int cell) const;
  // The height of the highest surface under the cell's disc; kNoFloor where the casts found none.
  float Top(int cell) const { return top_[static_cast<std::size_t>(cell)]; }

  // Something the casts did not see stands in the cell (a parked body, a pile of debris): no path goes
  // through it until Unblock.
  void Block(int cell) { blocked_[static_cast<std::size_t>(cell)] = 1; }
  void Unblock(int cell) { blocked_[static_cast<std::size_t>(cell)] = 0; }
  // The cost of the move from `from` to its neighbour `to`, or +infinity when it cannot be made.
  float MoveCost(int from, int to) const;

  // Searches from `start` in order of path cost until `accept(cell)` holds; fills `path` with the cells
  // from `start` to that cell and returns true. False (path empty) when no reachable cell is accepted.
  // `visit`, when given, hears every reached cell in the same order, accepted or not.
  bool FindPath(int start, const std::function<bool(int cell)>& accept, std::vector<int>& path,
                const std::function<void(int cell, float cost)>& visit = {});
  // Whether a walk straight from `from` to `to` crosses only cells a path could take one after the
  // other (no wall, no step up beyond a walk) — the bot cuts its path's corners where this holds.
  bool StraightWalk(const math::Vec3& from, const math::Vec3& to) const;

 private:
  Options options_{};
  math::Vec2 origin_{0, 0};  // the corner of cell 0
  int columns_ = 0;
  int rows_ = 0;
  std::vector<float> top_;
  std::vector<std::uint8_t> blocked_;
  // Search state, kept between searches.
  std::vector<float> cost_;
  std::vector<int> from_;
  std::vector<std::uint32_t> seen_;  // the search number that last reached the cell
  std::uint32_t search_ = 0;
  std::vector<std::pair<float, int>> open_;
};

}  // namespace headless
