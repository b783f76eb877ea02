/*
 * Runs the level limit check on levels loaded from JSON and compares the fault texts it returns.
 * Each test starts from a configuration that passes, alters its own copy, loads it through the
 * scene loader and hands the resulting level manager and game data to the check. The loading must
 * come first, because the check reads components and not JSON. A fault reads as the scene or data
 * file, a JSON pointer and a message, and an empty list means that every limit holds.
 */
#include "level/CheckLevelLimits.h"

#include <gtest/gtest.h>

#include "LevelTestSupport.h"
#include "level/LevelManager.h"

namespace leveltest {
namespace {

// Two areas of two markers each; levels 1-3 of story one (records at 1..3; entry 0 unused).
Json GoodLevel() {
  // Level 1 leaves minEnemiesInArea out and level 3 has no enemies, so both forms must pass
  // without a fault. The area references resolve against the object paths that Areas() builds, so
  // the two functions must change together.
  return Json::parse(R"({"areas": ["Areas/A0#Area", "Areas/A1#Area"], "levels": [
      {"numberOfEnemies": 0}, {"playerSpawnArea": 0, "numberOfEnemies": 3},
      {"playerSpawnArea": 1, "numberOfEnemies": 4, "minEnemiesInArea": 2}, {"numberOfEnemies": 0}]})");
}

// EnemyPaths runs parallel to spawnPositions, with one entry per marker, and a null entry is
// accepted: two for A0, one for A1.
Json Areas() {
  return Json::parse(R"([{"name": "Areas", "children": [
    {"name": "A0", "components": [{"type": "Area", "gameData": "GameData", "enemyTemplate": "Enemy",
       "spawnPositions": ["Areas/A0/P0", "Areas/A0/P1"], "EnemyPaths": [null, null]}],
     "children": [{"name": "P0"}, {"name": "P1"}]},
    {"name": "A1", "components": [{"type": "Area", "gameData": "GameData", "enemyTemplate": "Enemy",
       "spawnPositions": ["Areas/A1/P0"], "EnemyPaths": [null]}],
     "children": [{"name": "P0"}]}]}])");
}

// Check() holds the steps shared by the table tests; a test that needs altered game data calls
// CheckLevelLimits itself.
class CheckLevelLimitsTest : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    // The areas name this template, so it has to be registered before Check() loads the scene.
    eng.content().AddTemplate("Enemy", Json::parse(R"({"name": "Enemy"})"));
  }
  // Loads the level (without running a frame) and checks it as story one with `levelCount` levels.
  std::vector<std::string> Check(const Json& level, const Json& areas, int levelCount = 3) {
    // An empty string means the load succeeded. This is EXPECT and not ASSERT because gtest's
    // ASSERT macros return without a value, which a function returning a vector cannot do.
    EXPECT_EQ(Load(GameplayScene(level, areas)), "");
    const game::LevelManager* manager = eng.FindObject("Level")->GetComponent<game::LevelManager>();
    const game::GameData* data = Gsm().gameData.get();
    // The span views the one local pointer and is valid only for this call; the faults come back
    // as strings of their own.
    return game::CheckLevelLimits(std::span(&manager, 1), data,
                                  {.sceneName = "StoryOne_Levels",
                                   .gameDataFile = "GameData.json",
                                   .pointerOf = PointerOf,
                                   .story = 1,
                                   .levelCount = levelCount});
  }
  // Stands in for where the loader found each component: "/at/" and its object's path.
  static std::string PointerOf(const engine::Component& c) { return "/at/" + c.gameObject().Path(); }
};

TEST_F(CheckLevelLimitsTest, AConfigurationWithinItsLimitsHasNoFault) {
  EXPECT_EQ(Check(GoodLevel(), Areas()), std::vector<std::string>{});
}

TEST_F(CheckLevelLimitsTest, EachBrokenLimitIsNamed) {
  struct Case {
    const char* what;
    std::function<void(Json& level, Json& areas)> breakIt;
    const char* pointer;  // the fault's JSON pointer
    const char* fault;    // a part of the one fault expected
  };
  // Each entry breaks one limit and leaves the others intact, since exactly one fault is expected.
  // Erasing index 3 leaves records 0 to 2 while three levels need records 1 to 3. With two areas
  // the valid indices are 0 and 1, so 2 is the first one out of range.
  const Case cases[] = {
      {"record missing", [](Json& l, Json&) { l["levels"].erase(3); }, "/at/Level/levels",
       "levels[3] is missing"},
      {"player area out of range", [](Json& l, Json&) { l["levels"][1]["playerSpawnArea"] = 2; },
       "/at/Level/levels/1/playerSpawnArea", "levels[1].playerSpawnArea is 2"},
      {"groups of 0", [](Json& l, Json&) { l["levels"][2]["minEnemiesInArea"] = 0; },
       "/at/Level/levels/2/minEnemiesInArea", "levels[2].minEnemiesInArea is 0"},
      {"testing switch", [](Json& l, Json&) { l["testingGame"] = true, l["levelNumber"] = 2; },
       "/at/Level/testingGame", "testingGame is on"},
      {"no spawn position",
       [](Json&, Json& a) {
         // Both lists are emptied together; otherwise their lengths would be 0 and 1, and the
         // mismatch would be a second broken limit.
         a[0]["children"][1]["components"][0]["spawnPositions"] = Json::array();
         a[0]["children"][1]["components"][0]["EnemyPaths"] = Json::array();
       },
       "/at/Areas/A1/spawnPositions", "A1'): spawnPositions is empty"},
      {"paths too short",
       [](Json&, Json& a) { a[0]["children"][0]["components"][0]["EnemyPaths"] = {nullptr}; },
       "/at/Areas/A0/EnemyPaths", "EnemyPaths has 1 entries for 2 spawnPositions"},
      {"no enemy template",
       [](Json&, Json& a) { a[0]["children"][0]["components"][0]["enemyTemplate"] = nullptr; },
       "/at/Areas/A0/enemyTemplate", "enemyTemplate is not set"},
      {"no player template",
       [](Json&, Json& a) { a[0]["children"][1]["components"][0]["gameData"] = nullptr; },
       "/at/Areas/A1/gameData", "gameData is not set"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Fresh documents for every case keep one case's damage out of the next.
    Json level = GoodLevel();
    Json areas = Areas();
    c.breakIt(level, areas);
    const std::vector<std::string> faults = Check(level, areas);
    ASSERT_EQ(faults.size(), 1u) << (faults.empty() ? "" : faults[0]);
    EXPECT_NE(faults[0].find(c.fault), std::string::npos) << faults[0];
    // Searching backwards from position 0 can match only at the start, so this tests a prefix:
    // scene, then pointer.
    EXPECT_EQ(faults[0].rfind("StoryOne_Levels: " + std::string(c.pointer) + ": ", 0), 0u) << faults[0];
  }
}

TEST_F(CheckLevelLimitsTest, OneAreaCannotTakeEnemiesAndShortTablesAreNamed) {
  Json level = GoodLevel();
  // The braces make a one-element JSON array, not a plain string.
  level["areas"] = {"Areas/A0#Area"};
  // Level 2 authored the player in area 1, which no longer exists; area 0 keeps that range fault
  // out of this test.
  level["levels"][2]["playerSpawnArea"] = 0;
  // Six levels need records 1 to 6, but the records end at 3, so 4 is the first one missing.
  const std::vector<std::string> faults = Check(level, Areas(), 6);
  // Several faults are expected and their order does not matter, so they are searched as one text.
  std::string all;
  for (const auto& f : faults)
    all += f + "\n";
  EXPECT_NE(all.find("areas has 1 entries"), std::string::npos) << all;
  EXPECT_NE(all.find("levels[1] spawns 3 enemies but no area other than the player's"), std::string::npos)
      << all;
  EXPECT_NE(all.find("levels[4] is missing"), std::string::npos) << all;
  EXPECT_NE(
      all.find("GameData.json: /levelCash_StoryOne: GameData.levelCash_StoryOne has 5 entries for 6 levels"),
      std::string::npos)
      << all;
}

// Without a level count (as `longshot validate` checks a story), the longest table sets it: a table cut
// short is named, and the records up to the longest table's last level are all checked.
TEST_F(CheckLevelLimitsTest, WithoutALevelCountTheLongestTableSetsIt) {
  ASSERT_EQ(Load(GameplayScene(GoodLevel(), Areas())), "");
  const game::LevelManager* manager = eng.FindObject("Level")->GetComponent<game::LevelManager>();
  // A copy, so that shortening the table leaves the game data held by the state manager as it was.
  game::GameData data = *Gsm().gameData.get();
  // Five entries become four while another table still has five, so the level count must come out
  // as 5.
  data.levelCash_StoryOne.pop_back();
  const std::vector<std::string> faults = game::CheckLevelLimits(
      std::span(&manager, 1), &data,
      {.sceneName = "StoryOne_Levels", .gameDataFile = "GameData.json", .pointerOf = {}, .story = 1});
  std::string all;
  for (const auto& f : faults)
    all += f + "\n";
  EXPECT_NE(all.find("GameData.levelCash_StoryOne has 4 entries for 5 levels"), std::string::npos) << all;
  EXPECT_NE(all.find("levels[4] is missing"), std::string::npos) << all;
  EXPECT_NE(all.find("levels[5] is missing"), std::string::npos) << all;
  // A table that is long enough must not be named along with the short one.
  EXPECT_EQ(all.find("levelObjectives_StoryOne"), std::string::npos) << all;
}

}  // namespace
}  // namespace leveltest
