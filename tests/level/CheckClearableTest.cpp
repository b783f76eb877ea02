#include "level/CheckClearable.h"

#include <gtest/gtest.h>

#include <array>

#include "LevelTestSupport.h"
#include "level/LevelManager.h"

namespace leveltest {
namespace {

// A box solid: `size` metres, centred at `at`.
Json ClearableSolid(const std::string& name, std::array<float, 3> at, std::array<float, 3> size) {
  return {{"name", name},
          {"position", {at[0], at[1], at[2]}},
          {"components", {{{"type", "BoxCollider"}, {"size", {size[0], size[1], size[2]}}}}}};
}

// The player starts in area 0 (x = 0), the enemies go to area 1 (x = 100: P0 at its origin, P1 5 m along
// z), on a flat ground.
class CheckClearableTest : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    eng.content().AddTemplate("Enemy", Json::parse(R"({"name": "Enemy"})"));
  }
  // Builds the scene as `longshot validate` does (never started) with `extra` solids, and checks it.
  std::vector<std::string> Check(const Json& extra) {
    EXPECT_EQ(Load(GameplayScene()), "");  // the designer data and templates the scene names
    Json objects = AreaObjects(2);
    objects.push_back(ClearableSolid("Ground", {50, -0.5f, 0}, {300, 1, 300}));
    for (const Json& o : extra)
      objects.push_back(o);
    const Json levels = Json::parse(R"([{"numberOfEnemies": 0}, {"playerSpawnArea": 0, "numberOfEnemies": 2},
                                        {"playerSpawnArea": 0, "numberOfEnemies": 1}])");
    roots_ = eng.content().BuildSceneRoots(GameplayScene(AreaLevel(2, levels), objects), "Test.json");
    std::vector<engine::GameObject*> raw;
    const LevelManager* manager = nullptr;
    for (auto& r : roots_) {
      raw.push_back(r.get());
      if (r->name() == "Level") manager = r->GetComponent<game::LevelManager>();
    }
    EXPECT_NE(manager, nullptr);
    return game::CheckClearable(std::span(&manager, 1), raw,
                                {.sceneName = "Test.json", .pointerOf = [](const engine::Component& c) {
                                   return "/at/" + c.gameObject().Path();
                                 }});
  }
  using LevelManager = game::LevelManager;
  std::vector<std::unique_ptr<engine::GameObject>> roots_;
};

// Shut in by four walls too high to see over; open on one side; inside a solid block; behind a long wall
// with a way round it.
TEST_F(CheckClearableTest, AnEnemyNoPlaceThePlayerReachesSeesIsNamed) {
  const Json room = Json::array({ClearableSolid("WallW", {98, 2.5f, 0}, {0.3f, 5, 4.6f}),
                                 ClearableSolid("WallE", {102, 2.5f, 0}, {0.3f, 5, 4.6f}),
                                 ClearableSolid("WallS", {100, 2.5f, -2.2f}, {4.3f, 5, 0.3f})});
  struct Case {
    const char* what;
    Json extra;
    const char* why;  // empty: no fault
  };
  Json shut = room;
  shut.push_back(ClearableSolid("WallN", {100, 2.5f, 2.2f}, {4.3f, 5, 0.3f}));
  Json longWall = Json::array({ClearableSolid("Long", {60, 2.5f, 0}, {0.5f, 5, 80})});
  const Case cases[] = {
      {"open ground", Json::array(), ""},
      {"a room with an open side", room, ""},
      {"a room shut on every side", shut, "no place the player can reach sees it or leads to it"},
      {"inside a block", Json::array({ClearableSolid("Block", {100, 1.5f, 0}, {3, 3, 3})}),
       "it stands inside 'Block'"},
      {"behind a wall with a way round", longWall, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<std::string> faults = Check(c.extra);
    if (*c.why == '\0') {
      EXPECT_EQ(faults, std::vector<std::string>{});
      continue;
    }
    ASSERT_EQ(faults.size(), 1u) << (faults.empty() ? "" : faults[0]);
    const std::string& f = faults[0];
    EXPECT_EQ(f.rfind("Test.json: /at/Areas/A1/spawnPositions/0: levels 1, 2 cannot be cleared: the enemy at "
                      "'Areas/A1/P0'",
                      0),
              0u)
        << f;
    EXPECT_NE(f.find(c.why), std::string::npos) << f;
  }
}

}  // namespace
}  // namespace leveltest
