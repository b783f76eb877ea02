/*
 * Checks path finding over a grid of cells built from physics colliders. A Ground places a case's
 * boxes and builds the grid in its constructor; the tests then ask for routes between world
 * points, which are first turned into cell indices. One test runs a table of obstacles, the other
 * closes and reopens cells by hand on a finished grid.
 */
#include "app/headless/WalkGrid.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/physics/Physics.h"

namespace headless {
namespace {

using math::Vec3;

struct Box {
  Vec3 centre;
  // Full edge lengths: the ground, centred at y = -0.5 with height 1, has its top at 0.
  Vec3 size;
};

// A 20 m square of ground (top at 0) with the case's boxes on it, cut into 1 m cells.
struct Ground {
  explicit Ground(const std::vector<Box>& boxes) {
    Add({{0, -0.5f, 0}, {20, 1, 20}});
    for (const Box& b : boxes)
      Add(b);
    // Comes after the last Add, because the grid is made from the colliders present at this
    // moment.
    grid.Build(physics::Physics(eng), {-10, -10}, {10, 10}, WalkGrid::Options{});
  }
  void Add(const Box& b) {
    engine::GameObject* o = eng.CreateObject("Box");
    o->SetActive(false);
    o->transform().SetPosition(b.centre);
    o->AddComponent<physics::BoxCollider>()->size = b.size;
    o->SetActive(true);
  }
  bool Path(const Vec3& from, const Vec3& to, std::vector<int>& path) {
    const int goal = grid.CellAt(to);
    return grid.FindPath(
        grid.CellAt(from), [&](int cell) { return cell == goal; }, path);
  }
  // Declared before the grid, so it is constructed first and destroyed last.
  engine::Engine eng;
  WalkGrid grid;
};

TEST(WalkGrid, PathsGoRoundWhatIsTooHighAndTakeWhatIsLow) {
  struct Case {
    const char* name;
    std::vector<Box> boxes;
    Vec3 from, to;
    bool reachable;
  };
  // The 12 m wall spans x = -6 to 6 and leaves 4 m free at each end; the 20 m one closes the whole
  // square. The roof's top is at y = 3, and the same two points swapped show that a drop is
  // allowed where the climb is not.
  const Case cases[] = {
      {"round the end of a tall wall", {{{0, 2, 0}, {12, 4, 0.5f}}}, {0, 0, -5}, {0, 0, 5}, true},
      {"a tall wall from side to side", {{{0, 2, 0}, {20, 4, 0.5f}}}, {0, 0, -5}, {0, 0, 5}, false},
      {"a kerb from side to side is jumped", {{{0, 0.4f, 0}, {20, 0.8f, 0.5f}}}, {0, 0, -5}, {0, 0, 5}, true},
      {"down off a roof", {{{0, 1.5f, 5}, {6, 3, 6}}}, {0, 3, 5}, {0, 0, -5}, true},
      {"not up onto it", {{{0, 1.5f, 5}, {6, 3, 6}}}, {0, 0, -5}, {0, 3, 5}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Ground ground(c.boxes);
    std::vector<int> path;
    ASSERT_EQ(ground.Path(c.from, c.to, path), c.reachable);
    if (!c.reachable) {
      EXPECT_TRUE(path.empty());
      continue;
    }
    EXPECT_EQ(path.front(), ground.grid.CellAt(c.from));
    EXPECT_EQ(path.back(), ground.grid.CellAt(c.to));
    // Every move of the path is one a player can make: to a neighbour, never up a wall.
    for (std::size_t i = 1; i < path.size(); ++i) {
      const Vec3 a = ground.grid.Centre(path[i - 1]);
      const Vec3 b = ground.grid.Centre(path[i]);
      EXPECT_LE(std::max(std::abs(a.x - b.x), std::abs(a.z - b.z)), 1.01f);
      // The difference is signed, so a drop of any depth passes and only a rise is limited.
      EXPECT_LE(b.y - a.y, ground.grid.options().jumpHeight) << "climbs from " << a.y << " to " << b.y;
    }
  }
}

TEST(WalkGrid, BlockedCellsAndStraightWalks) {
  // A tall wall with a gap of three cells at its middle.
  Ground ground({{{-5.75f, 2, 0}, {8.5f, 4, 1}}, {{5.75f, 2, 0}, {8.5f, 4, 1}}});
  const Vec3 south{0.5f, 0, -5}, north{0.5f, 0, 5};
  std::vector<int> path;
  ASSERT_TRUE(ground.Path(south, north, path));
  // From z = -5 to 5 is ten moves, so 11 cells with both ends; 12 leaves one to spare.
  EXPECT_LE(path.size(), 12u) << "straight through the gap";
  EXPECT_TRUE(ground.grid.StraightWalk(south, north));
  EXPECT_FALSE(ground.grid.StraightWalk({-5, 0, -5}, {-5, 0, 5})) << "through the wall";

  // Something stands in the gap: no way until it is gone.
  for (float x : {-0.5f, 0.5f, 1.5f})
    ground.grid.Block(ground.grid.CellAt({x, 0, 0}));
  EXPECT_FALSE(ground.Path(south, north, path));
  EXPECT_FALSE(ground.grid.StraightWalk(south, north));
  ground.grid.Unblock(ground.grid.CellAt({0.5f, 0, 0}));
  EXPECT_TRUE(ground.Path(south, north, path));
}

}  // namespace
}  // namespace headless
