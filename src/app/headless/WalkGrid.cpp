/*
 * Turns the level's colliders into a height grid and answers route questions on it. Build samples
 * the heights; after that the queries read only the stored arrays, so they see later changes in
 * the world only through blocked cells. MoveCost is the single rule for which moves are possible:
 * the path search adds up its costs, and the straight-line test adds a tighter height limit. Build
 * has to run before any search, since it sizes the arrays that the others index without checks.
 */
#include "app/headless/WalkGrid.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/PhysicsModule.h"

namespace headless {

namespace {

// A jump costs as much as this many cells of walking: the bot takes a kerb when the way round is long.
constexpr float kJumpCells = 4.0f;
// Metres of walking a metre of drop beyond the safe one costs.
constexpr float kDropCost = 4.0f;

}  // namespace

void WalkGrid::Build(physics::PhysicsModule& physics, math::Vec2 min, math::Vec2 max,
                     const Options& options) {
  options_ = options;
  origin_ = min;
  const float cell = std::max(options.cell, 0.1f);
  // Rounded up, so the grid covers the whole rectangle: 10.5 m at 1 m cells gives 11 columns, the
  // last one reaching past max.
  columns_ = max.x > min.x ? static_cast<int>(std::ceil((max.x - min.x) / cell)) : 0;
  rows_ = max.y > min.y ? static_cast<int>(std::ceil((max.y - min.y) / cell)) : 0;
  const std::size_t count = static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_);
  top_.assign(count, kNoFloor);
  blocked_.assign(count, 0);
  cost_.assign(count, 0);
  from_.assign(count, -1);
  seen_.assign(count, 0);
  // The stamps are zero too; a search raises its number before using it, so no cell counts as
  // reached yet.
  search_ = 0;
  open_.clear();
  physics::SphereCastQuery cast;
  cast.radius = options.radius;
  cast.direction = {0, -1, 0};
  cast.maxDistance = options.ceiling * 2;
  cast.layerMask = options.layerMask;
  cast.triggers = physics::QueryTriggerInteraction::kIgnore;
  for (int i = 0; i < size(); ++i) {
    // The cell's height is still kNoFloor here, so only x and z of the centre are usable.
    const math::Vec3 centre = Centre(i);
    cast.origin = {centre.x, options.ceiling, centre.z};
    if (auto hit = physics.SphereCast(cast)) top_[static_cast<std::size_t>(i)] = hit->point.y;
  }
}

int WalkGrid::CellAt(const math::Vec3& point) const {
  const float cell = options_.cell;
  const float fx = std::floor((point.x - origin_.x) / cell);
  const float fz = std::floor((point.z - origin_.y) / cell);
  // Written as a negation so that NaN coordinates also give -1, and tested before the conversion
  // to int. With 10 columns, origin 0 and 1 m cells, (3.7, 2.2) becomes 2 * 10 + 3 = 23.
  if (!(fx >= 0 && fz >= 0 && fx < static_cast<float>(columns_) && fz < static_cast<float>(rows_))) return -1;
  return static_cast<int>(fz) * columns_ + static_cast<int>(fx);
}

math::Vec3 WalkGrid::Centre(int cell) const {
  const int x = cell % columns_;
  const int z = cell / columns_;
  const float top = top_.empty() ? 0.0f : top_[static_cast<std::size_t>(cell)];
  return {origin_.x + (static_cast<float>(x) + 0.5f) * options_.cell, top,
          origin_.y + (static_cast<float>(z) + 0.5f) * options_.cell};
}

// Expects two neighbouring cells and does not check that they are. Only the destination's block
// counts, so a walker whose own cell is blocked can still leave it. The corner rule for diagonals
// is left to the callers.
float WalkGrid::MoveCost(int from, int to) const {
  constexpr float kNever = std::numeric_limits<float>::infinity();
  const float a = top_[static_cast<std::size_t>(from)];
  const float b = top_[static_cast<std::size_t>(to)];
  if (blocked_[static_cast<std::size_t>(to)] || b == kNoFloor || a == kNoFloor) return kNever;
  const float rise = b - a;
  if (rise > options_.jumpHeight) return kNever;
  const bool diagonal = from % columns_ != to % columns_ && from / columns_ != to / columns_;
  float cost = options_.cell * (diagonal ? 1.41421356f : 1.0f);
  // With the default options a 0.6 m kerb costs 1 + 4 = 5, and a 7 m drop costs 1 + (7 - 5) * 4 =
  // 9.
  if (rise > options_.stepHeight) cost += kJumpCells * options_.cell;
  if (-rise > options_.safeDrop) cost += (-rise - options_.safeDrop) * kDropCost;
  return cost;
}

bool WalkGrid::FindPath(int start, const std::function<bool(int cell)>& accept, std::vector<int>& path,
                        const std::function<void(int cell, float cost)>& visit) {
  path.clear();
  if (start < 0 || start >= size()) return false;
  // Raising the number invalidates the previous search's costs without clearing the arrays.
  if (++search_ == 0) {  // the stamps wrapped: forget them all
    std::fill(seen_.begin(), seen_.end(), 0);
    search_ = 1;
  }
  auto later = [](const std::pair<float, int>& a, const std::pair<float, int>& b) {
    return a.first > b.first;
  };
  open_.clear();
  const auto s = static_cast<std::size_t>(start);
  seen_[s] = search_;
  cost_[s] = 0;
  from_[s] = -1;
  open_.emplace_back(0.0f, start);
  int found = -1;
  while (!open_.empty()) {
    std::pop_heap(open_.begin(), open_.end(), later);
    const auto [cost, cell] = open_.back();
    open_.pop_back();
    // Entries are not updated inside the heap; a cheaper route pushes a second one, and the
    // outdated one is dropped here.
    if (cost > cost_[static_cast<std::size_t>(cell)]) continue;  // a cheaper way was found since
    if (visit) visit(cell, cost);
    // Tested when the cell leaves the heap, not when it is pushed: only then is its cost final, so
    // the first accepted cell is the cheapest.
    if (accept(cell)) {
      found = cell;
      break;
    }
    const int x = cell % columns_;
    const int z = cell / columns_;
    for (int dz = -1; dz <= 1; ++dz) {
      for (int dx = -1; dx <= 1; ++dx) {
        if ((dx == 0 && dz == 0) || x + dx < 0 || x + dx >= columns_ || z + dz < 0 || z + dz >= rows_)
          continue;
        const int next = cell + dz * columns_ + dx;
        float step = MoveCost(cell, next);
        // Both side cells exist, because x + dx and z + dz were each found in range above.
        if (dx != 0 && dz != 0 && std::isfinite(step) &&
            !(std::isfinite(MoveCost(cell, cell + dx)) &&
              std::isfinite(MoveCost(cell, cell + dz * columns_))))
          continue;
        if (!std::isfinite(step)) continue;
        const auto n = static_cast<std::size_t>(next);
        const float total = cost + step;
        if (seen_[n] == search_ && total >= cost_[n]) continue;
        seen_[n] = search_;
        cost_[n] = total;
        from_[n] = cell;
        open_.emplace_back(total, next);
        std::push_heap(open_.begin(), open_.end(), later);
      }
    }
  }
  if (found < 0) return false;
  // The start's predecessor is -1, which ends the walk back.
  for (int c = found; c >= 0; c = from_[static_cast<std::size_t>(c)])
    path.push_back(c);
  std::reverse(path.begin(), path.end());
  return true;
}

bool WalkGrid::StraightWalk(const math::Vec3& from, const math::Vec3& to) const {
  int last = CellAt(from);
  if (last < 0 || CellAt(to) < 0) return false;
  const math::Vec2 d{to.x - from.x, to.z - from.z};
  const float length = glm::length(d);
  // Four samples per cell length, so consecutive samples are at most one column and one row apart.
  // Equal points give zero steps, and the loop with its division is skipped.
  const int steps = static_cast<int>(std::ceil(length / (options_.cell * 0.25f)));
  auto walked = [&](int a, int b) {
    const float rise = top_[static_cast<std::size_t>(b)] - top_[static_cast<std::size_t>(a)];
    // The limit holds both ways: a drop deeper than stepHeight is refused here although a path may
    // take it.
    return std::isfinite(MoveCost(a, b)) && std::abs(rise) <= options_.stepHeight;
  };
  for (int i = 1; i <= steps; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(steps);
    const int cell = CellAt({from.x + d.x * t, 0, from.z + d.y * t});
    if (cell == last) continue;
    if (cell < 0 || !walked(last, cell)) return false;
    const int dx = cell % columns_ - last % columns_;
    const int dz = cell / columns_ - last / columns_;
    // The line may clip a side cell between two samples, so both must be walkable.
    if (dx != 0 && dz != 0 && !(walked(last, last + dx) && walked(last, last + dz * columns_))) return false;
    last = cell;
  }
  return true;
}

}  // namespace headless
