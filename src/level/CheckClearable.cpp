/*
 * Finds enemy spawn positions that the player can neither walk to nor see, and returns one message
 * for each such position and player start area. Solids gathers the enabled, non-trigger boxes of
 * the scene; Ground samples them into a grid of floors, and its flood fill gives the cells the
 * player can reach. CheckClearable runs that fill once per start area, turns the cells into eye
 * points, and tests the places of each enemy against both. Ground keeps a reference to Solids, and
 * faults carry pointers into it, so the Solids object has to be built first and outlive both.
 */
#include "level/CheckClearable.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <queue>
#include <set>

#include "level/Area.h"
#include "level/LevelManager.h"
#include "platform/engine/GameObject.h"
#include "platform/fps/PatrolRoute.h"
#include "platform/physics/BoxCollider.h"

namespace game {

namespace {

// Heights above a floor or marker: sight lines run from kEye to kBody, and kBody is also the point
// that must be free of solids for a cell to count as ground.
constexpr float kEye = 1.6f;
constexpr float kBody = 1.0f;
// Beyond this the extent is not ground anyone walks (a backdrop, a far sea bed).
constexpr float kMaxExtent = 400.0f;
// A roof start: the player jumps down to the nearest ground within this.
constexpr float kJumpDownReach = 25.0f;

// One box, kept in two forms: world bounds for a cheap rejection, and its own space for the exact
// test, where a rotated box is still axis-aligned.
struct Solid {
  const engine::GameObject* object;
  math::Mat4 toLocal;
  math::Vec3 lo, hi;    // the box in its object's space
  math::Vec3 wlo, whi;  // its world bounds
};

// The list is filled in the constructor and not changed afterwards, so the Solid pointers handed
// out by First and Inside stay valid as long as this object lives.
class Solids {
 public:
  explicit Solids(std::span<engine::GameObject* const> roots) {
    for (engine::GameObject* root : roots)
      if (root) Collect(*root);
  }

  // The first solid a segment meets and where along it (0..1).
  std::optional<std::pair<const Solid*, float>> First(const math::Vec3& a, const math::Vec3& b) const {
    const math::Vec3 slo = glm::min(a, b), shi = glm::max(a, b);
    std::optional<std::pair<const Solid*, float>> best;
    for (const Solid& s : solids_) {
      if (glm::any(glm::lessThan(shi, s.wlo)) || glm::any(glm::greaterThan(slo, s.whi))) continue;
      const math::Vec3 la = math::Vec3(s.toLocal * math::Vec4(a, 1));
      const math::Vec3 lb = math::Vec3(s.toLocal * math::Vec4(b, 1));
      // Slab test: t0 is where the segment has entered all slabs so far, t1 where it first leaves
      // one. Starting t1 at the best hit so far rejects boxes that begin farther away. The
      // fraction measured in box space holds in world space too, because the transform is affine.
      float t0 = 0, t1 = best ? best->second : 1;
      bool hit = true;
      for (int axis = 0; axis < 3 && hit; ++axis) {
        const float d = lb[axis] - la[axis];
        // A segment parallel to this slab has no crossing to divide for: it lies between the two
        // faces for its whole length or misses the box.
        if (std::abs(d) < 1e-9f) {
          hit = la[axis] >= s.lo[axis] && la[axis] <= s.hi[axis];
          continue;
        }
        float near = (s.lo[axis] - la[axis]) / d, far = (s.hi[axis] - la[axis]) / d;
        if (near > far) std::swap(near, far);
        t0 = std::max(t0, near);
        t1 = std::min(t1, far);
        hit = t0 <= t1;
      }
      // A segment that starts inside a box reports 0, since t0 never drops below its initial
      // value; Ground relies on this.
      if (hit) best = {&s, t0};
    }
    return best;
  }
  bool Clear(const math::Vec3& a, const math::Vec3& b) const { return !First(a, b); }
  const Solid* Inside(const math::Vec3& p) const {
    for (const Solid& s : solids_) {
      if (glm::any(glm::lessThan(p, s.wlo)) || glm::any(glm::greaterThan(p, s.whi))) continue;
      const math::Vec3 l = math::Vec3(s.toLocal * math::Vec4(p, 1));
      if (glm::all(glm::greaterThanEqual(l, s.lo)) && glm::all(glm::lessThanEqual(l, s.hi))) return &s;
    }
    return nullptr;
  }
  bool empty() const { return solids_.empty(); }
  math::Vec3 lo() const { return lo_; }
  math::Vec3 hi() const { return hi_; }

 private:
  void Collect(engine::GameObject& o) {
    for (auto* box : o.GetComponents<physics::BoxCollider>()) {
      if (box->isTrigger || !box->enabled()) continue;
      const math::Mat4 toWorld = o.transform().LocalToWorldMatrix();
      Solid s{&o,
              glm::inverse(toWorld),
              box->center - box->size * 0.5f,
              box->center + box->size * 0.5f,
              math::Vec3(std::numeric_limits<float>::max()),
              math::Vec3(std::numeric_limits<float>::lowest())};
      // The three bits of the counter choose low or high per axis: corner 5 (binary 101) is hi.x,
      // lo.y, hi.z. All eight are needed because a rotated box can have its world extremes at any
      // of them.
      for (int corner = 0; corner < 8; ++corner) {
        const math::Vec3 local{corner & 1 ? s.hi.x : s.lo.x, corner & 2 ? s.hi.y : s.lo.y,
                               corner & 4 ? s.hi.z : s.lo.z};
        const math::Vec3 world = math::Vec3(toWorld * math::Vec4(local, 1));
        s.wlo = glm::min(s.wlo, world);
        s.whi = glm::max(s.whi, world);
      }
      // The first box replaces the zero defaults instead of merging with them, otherwise the
      // extent would always stretch to the origin. This has to come before the push, which ends
      // the empty state.
      lo_ = solids_.empty() ? s.wlo : glm::min(lo_, s.wlo);
      hi_ = solids_.empty() ? s.whi : glm::max(hi_, s.whi);
      solids_.push_back(s);
    }
    // A child that is switched off is skipped with everything below it.
    for (std::size_t i = 0; i < o.childCount(); ++i)
      if (engine::GameObject* child = o.child(i); child && child->activeSelf()) Collect(*child);
  }

  std::vector<Solid> solids_;
  math::Vec3 lo_{0}, hi_{0};
};

// The walkable grid and what the player reaches on it from a set of starts.
class Ground {
 public:
  explicit Ground(const Solids& solids) : solids_(solids) {
    const math::Vec3 lo = glm::max(solids.lo(), math::Vec3(-kMaxExtent));
    const math::Vec3 hi = glm::min(solids.hi(), math::Vec3(kMaxExtent));
    x0_ = lo.x;
    z0_ = lo.z;
    // The division is cut to whole cells and one is added for the cell at the low edge: an extent
    // of 9 m gives 4 + 1 = 5 columns, at 0, 2, 4, 6 and 8 m from it.
    nx_ = std::max(1, static_cast<int>((hi.x - lo.x) / kClearableCell) + 1);
    nz_ = std::max(1, static_cast<int>((hi.z - lo.z) / kClearableCell) + 1);
    floor_.assign(static_cast<std::size_t>(nx_ * nz_), std::nullopt);
    const float top = kClearableStepHeight;
    for (int i = 0; i < nx_; ++i)
      for (int k = 0; k < nz_; ++k) {
        const float x = x0_ + i * kClearableCell, z = z0_ + k * kClearableCell;
        // The probe ends 1 m below the lowest solid so that it passes right through the bottom
        // one. With lo.y at 0 it runs from 1.1 to -1, and a slab whose top is at 0 is hit at 1.1 /
        // 2.1 = 0.524, which converts back to a floor of 0.
        const math::Vec3 from{x, top, z}, to{x, lo.y - 1, z};
        auto hit = solids.First(from, to);
        if (!hit) continue;
        const float floor = from.y + (to.y - from.y) * hit->second;
        // A fraction of 0 means the probe began inside a solid, so there is no floor top to read;
        // the second test catches a solid that starts higher up but still fills the body's place.
        if (hit->second <= 0 || solids.Inside({x, floor + kBody, z})) continue;  // inside a building
        floor_[Index(i, k)] = floor;
      }
  }

  // Every cell reached from the cells under (or, for a roof start, nearest to) `starts`.
  std::vector<int> Reach(const std::vector<math::Vec3>& starts) const {
    // Breadth-first fill over the four side neighbours. Cells are marked when queued, not when
    // taken out, so starts that share a cell or paths that meet do not queue it twice.
    std::vector<char> seen(floor_.size(), 0);
    std::queue<int> open;
    for (const math::Vec3& p : starts)
      if (auto cell = Nearest(p)) {
        if (!seen[static_cast<std::size_t>(*cell)]) open.push(*cell);
        seen[static_cast<std::size_t>(*cell)] = 1;
      }
    std::vector<int> reached;
    while (!open.empty()) {
      const int c = open.front();
      open.pop();
      reached.push_back(c);
      // Undoes Index: with nz_ = 5, cell 13 is column 2, row 3.
      const int i = c / nz_, k = c % nz_;
      const math::Vec3 from = Point(c, kClearableStepHeight);
      for (auto [di, dk] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
        const int ni = i + di, nk = k + dk;
        if (ni < 0 || nk < 0 || ni >= nx_ || nk >= nz_) continue;
        const int n = Index(ni, nk);
        if (seen[static_cast<std::size_t>(n)] || !floor_[static_cast<std::size_t>(n)]) continue;
        // Floors may differ by one step at most, up or down: 0 to 0.9 passes, 0 to 1.5 does not.
        // The order matters, as the empty-floor test above guards these dereferences.
        if (std::abs(*floor_[static_cast<std::size_t>(n)] - *floor_[static_cast<std::size_t>(c)]) >
            kClearableStepHeight)
          continue;
        if (!solids_.Clear(from, Point(n, kClearableStepHeight))) continue;
        seen[static_cast<std::size_t>(n)] = 1;
        open.push(n);
      }
    }
    return reached;
  }

  // The cell under `p`, when it is ground and `p` stands on it.
  std::optional<int> Under(const math::Vec3& p) const {
    // Rounds to the nearest grid point, as cells are centred on their sample: 3.2 m from the edge
    // is 1.6 cells, so index 2. The height test then keeps a marker on a roof from counting as
    // standing on the ground below.
    const int i = static_cast<int>(std::lround((p.x - x0_) / kClearableCell));
    const int k = static_cast<int>(std::lround((p.z - z0_) / kClearableCell));
    if (i < 0 || k < 0 || i >= nx_ || k >= nz_) return std::nullopt;
    const int c = Index(i, k);
    const auto& floor = floor_[static_cast<std::size_t>(c)];
    if (!floor || std::abs(p.y - *floor) > kClearableStepHeight) return std::nullopt;
    return c;
  }

  // World position `height` above a cell's floor. The cell must be ground, since the optional is
  // read unchecked.
  math::Vec3 Point(int cell, float height) const {
    return {x0_ + static_cast<float>(cell / nz_) * kClearableCell,
            *floor_[static_cast<std::size_t>(cell)] + height,
            z0_ + static_cast<float>(cell % nz_) * kClearableCell};
  }

 private:
  int Index(int i, int k) const { return i * nz_ + k; }
  // Falls back to the closest ground cell when the start does not stand on one. Distance is
  // horizontal only, so the height of a roof does not count against the reach. With no ground
  // nearer than kJumpDownReach the start adds nothing to the fill.
  std::optional<int> Nearest(const math::Vec3& p) const {
    if (auto under = Under(p)) return under;
    std::optional<int> best;
    float bestDistance = kJumpDownReach;
    for (int c = 0; c < static_cast<int>(floor_.size()); ++c) {
      if (!floor_[static_cast<std::size_t>(c)]) continue;
      const math::Vec3 q = Point(c, 0);
      const float d = glm::length(math::Vec2(q.x - p.x, q.z - p.z));
      if (d < bestDistance) {
        bestDistance = d;
        best = c;
      }
    }
    return best;
  }

  const Solids& solids_;
  float x0_ = 0, z0_ = 0;
  int nx_ = 1, nz_ = 1;
  std::vector<std::optional<float>> floor_;
};

// Unset references are dropped, so positions in the result need not line up with indices in
// `refs`.
std::vector<math::Vec3> Markers(const std::vector<engine::Ref<engine::GameObject>>& refs) {
  std::vector<math::Vec3> out;
  for (const auto& r : refs)
    if (const engine::GameObject* o = r.Get()) out.push_back(o->transform().position());
  return out;
}

// Where the enemy of spawn position `i` can be: the marker and its route's waypoints (the route's own
// list, else its children, which a route gathers when it starts).
std::vector<math::Vec3> EnemyPlaces(const Area& area, std::size_t i) {
  std::vector<math::Vec3> out;
  if (const engine::GameObject* marker = area.spawnPositions[i].Get())
    out.push_back(marker->transform().position());
  // EnemyPaths may be shorter than spawnPositions; a position without an entry, or with an unset
  // one, has just its marker.
  if (i < area.EnemyPaths.size())
    if (const fps::PatrolRoute* route = area.EnemyPaths[i].Get()) {
      std::vector<math::Vec3> points = Markers(route->waypoints);
      if (points.empty())
        for (std::size_t c = 0; c < route->gameObject().childCount(); ++c)
          points.push_back(route->gameObject().child(c)->transform().position());
      out.insert(out.end(), points.begin(), points.end());
    }
  return out;
}

std::string Metres(float m) {
  return std::to_string(static_cast<int>(std::lround(m))) + " m";
}

}  // namespace

std::vector<std::string> CheckClearable(std::span<const LevelManager* const> managers,
                                        std::span<engine::GameObject* const> roots,
                                        const ClearableParams& params) {
  std::vector<std::string> faults;
  const Solids solids(roots);
  // Without solids there is no ground to sample and nothing that could block a view, so there is
  // nothing to report.
  if (solids.empty()) return faults;
  const Ground ground(solids);
  auto pointerOf = [&](const engine::Component& c) {
    const std::string p = params.pointerOf ? params.pointerOf(c) : std::string();
    return p.empty() ? std::string("/") : p;
  };

  for (const LevelManager* manager : managers) {
    if (!manager) continue;
    const auto& areas = manager->areas;
    const int areaCount = static_cast<int>(areas.size());
    // Null both for an index outside the list and for an unset entry, so callers need one test.
    auto areaAt = [&](int i) -> const Area* {
      return i >= 0 && i < areaCount ? areas[static_cast<std::size_t>(i)].Get() : nullptr;
    };
    // Per player area: the levels that start there with enemies.
    std::map<int, std::vector<int>> levelsByStart;
    // Levels are indexed by their number, so record 0 is passed over. Grouping by start area lets
    // levels that share one use a single fill and a single message: levels 3 and 7 starting in
    // area 0 are reported together.
    for (int level = 1; level < static_cast<int>(manager->levels.size()); ++level) {
      const PlayerLevelAtributes& r = manager->levels[static_cast<std::size_t>(level)];
      if (r.numberOfEnemies > 0 && areaAt(r.playerSpawnArea))
        levelsByStart[r.playerSpawnArea].push_back(level);
    }
    for (const auto& [start, levels] : levelsByStart) {
      const Area& playerArea = *areaAt(start);
      const std::vector<math::Vec3> starts = Markers(playerArea.spawnPositions);
      const std::vector<int> reached = ground.Reach(starts);
      std::set<int> reachedSet(reached.begin(), reached.end());
      std::vector<math::Vec3> eyes;
      for (int c : reached)
        eyes.push_back(ground.Point(c, kEye));
      // The starts' own eyes are added as well, because a roof start is not a cell of the fill and
      // may see over walls that block the ground cells.
      for (const math::Vec3& p : starts)
        eyes.push_back(p + math::Vec3(0, kEye, 0));

      for (int a = 0; a < areaCount; ++a) {
        const Area* area = areaAt(a);
        // The player's own area takes no enemies in these levels; all other set areas are treated
        // as possible enemy areas.
        if (!area || a == start) continue;
        for (std::size_t i = 0; i < area->spawnPositions.size(); ++i) {
          const engine::GameObject* marker = area->spawnPositions[i].Get();
          if (!marker) continue;  // named by the level limits
          const std::vector<math::Vec3> places = EnemyPlaces(*area, i);
          bool cleared = false;
          float nearest = std::numeric_limits<float>::max();
          const Solid* blocker = nullptr;
          for (const math::Vec3& place : places) {
            // One place is enough to clear the enemy, and a reached cell under it settles that
            // without any sight test.
            if (auto cell = ground.Under(place); cell && reachedSet.contains(*cell)) {
              cleared = true;
              break;
            }
            const math::Vec3 body = place + math::Vec3(0, kBody, 0);
            std::vector<std::pair<float, std::size_t>> order;
            for (std::size_t e = 0; e < eyes.size(); ++e) {
              const float d = glm::length(eyes[e] - body);
              if (d <= kClearableSightRange) order.emplace_back(d, e);
            }
            // Nearest eyes go first: short lines are the likeliest to be open, and the first open
            // one ends the search.
            std::sort(order.begin(), order.end());
            for (const auto& [d, e] : order) {
              auto hit = solids.First(eyes[e], body);
              if (!hit) {
                cleared = true;
                break;
              }
              // Remembers the closest blocked eye over all places of this enemy, for the message.
              // The blocker stays null when no eye was within sight range of any place.
              if (d < nearest) {
                nearest = d;
                blocker = hit->first;
              }
            }
            if (cleared) break;
          }
          if (cleared) continue;
          std::string why;
          // A marker buried in a solid is the most direct explanation, so it takes precedence over
          // the blocked sight line.
          if (const Solid* inside = solids.Inside(marker->transform().position() + math::Vec3(0, kBody, 0)))
            why = "it stands inside '" + inside->object->Path() + "'";
          else if (blocker)
            why = "no place the player can reach sees it or leads to it (the nearest, " + Metres(nearest) +
                  " away, is cut off by '" + blocker->object->Path() + "')";
          else
            why = "no place the player can reach lies within " + Metres(kClearableSightRange) + " of it";
          std::string list;
          for (int level : levels)
            list += (list.empty() ? "" : ", ") + std::to_string(level);
          faults.push_back(params.sceneName + ": " + pointerOf(*area) + "/spawnPositions/" +
                           std::to_string(i) + ": level" + (levels.size() > 1 ? "s " : " ") + list +
                           " cannot be cleared: the enemy at '" + marker->Path() + "' (area '" +
                           area->gameObject().Path() +
                           "') cannot be seen or reached from anywhere the player can stand from area '" +
                           playerArea.gameObject().Path() + "': " + why +
                           ": move the marker or open a way or a view to it");
        }
      }
    }
  }
  return faults;
}

}  // namespace game
