/*
 * Checks how a level's record is chosen and turned into a player and enemies spread over the
 * areas. The fixture stores a story and level, builds a scene with the given number of areas and
 * records, and runs the one frame in which the set-up happens. The tests then count the enemies,
 * find the area of each spawned object, and read back the record, whose enemy count the spawning
 * uses up.
 */
#include "level/LevelManager.h"

#include <gtest/gtest.h>

#include "LevelTestSupport.h"
#include "foundations/PlayerPrefsManager.h"
#include "level/NPCEnemey.h"
#include "platform/engine/Log.h"

#include <map>

namespace leveltest {
namespace {

using game::PlayerPrefsManager;

class LevelManagerTest : public LevelTest {
 protected:
  // Story one at `level`; `areaCount` areas; records from `levels`. Runs the first frame (the set-up).
  void Start(int areaCount, const Json& levels, int level = 1, const Json& more = Json::object()) {
    PlayerPrefsManager::SetSMap(1);
    PlayerPrefsManager::SetCurrentLevelOfStoryOne(level);
    Json fields = AreaLevel(areaCount, levels);
    // Fields in more are written last and so replace those made by AreaLevel.
    for (auto it = more.begin(); it != more.end(); ++it)
      fields[it.key()] = it.value();
    ASSERT_EQ(Load(GameplayScene(fields, AreaObjects(areaCount))), "");
    Frames(1);
  }
  std::vector<engine::GameObject*> Enemies() const {
    std::vector<engine::GameObject*> out;
    for (auto* e : eng.FindAll<game::NPCEnemey>())
      out.push_back(&e->gameObject());
    return out;
  }
  engine::GameObject* Player() const { return eng.FindWithTag("Player"); }
  // A reference into the live component, so it shows what the set-up left behind. The index must
  // be within the records given to Start.
  game::PlayerLevelAtributes& Record(int index) const {
    return eng.FindObject("Level")
        ->GetComponent<game::LevelManager>()
        ->levels[static_cast<std::size_t>(index)];
  }
};

// Groups of minEnemiesInArea until the count is used up; the last group is not shortened.
TEST_F(LevelManagerTest, SpawnsWholeGroupsAndCountsTheRecordDown) {
  struct Case {
    int enemies, group, spawned, left;
  };
  // 5 in groups of 2 takes three groups: 5, 3, 1, -1, so 6 are spawned. 7 in groups of 3 runs 7,
  // 4, 1, -2 and spawns 9. A count of 0 spawns no group at all.
  for (const Case c : {Case{5, 2, 6, -1}, Case{7, 3, 9, -2}, Case{3, 1, 3, 0}, Case{0, 1, 0, 0}}) {
    SCOPED_TRACE(std::to_string(c.enemies) + " in groups of " + std::to_string(c.group));
    Start(3, Json::array({Json::object(), {{"numberOfEnemies", c.enemies}, {"minEnemiesInArea", c.group}}}));
    EXPECT_EQ(Enemies().size(), static_cast<std::size_t>(c.spawned));
    EXPECT_EQ(Registered().size(), static_cast<std::size_t>(c.spawned))
        << "each registers in the same start pass";
    EXPECT_EQ(Record(1).numberOfEnemies, c.left);
    ASSERT_NE(Player(), nullptr);
    EXPECT_EQ(AreaOf(*Player()), 0);
  }
}

TEST_F(LevelManagerTest, ThePlayersAreaNeverGetsEnemies) {
  // The player is put in the middle area of three, and 30 enemies are plenty for both of the
  // others to get some.
  Start(3, Json::array({Json::object(), {{"playerSpawnArea", 1}, {"numberOfEnemies", 30}}}));
  std::map<int, int> perArea;
  for (auto* e : Enemies())
    ++perArea[AreaOf(*e)];
  // count() looks without inserting, so area 1 must be missing from the map altogether. The
  // lookups below insert a 0 for a missing area, which then fails the check.
  EXPECT_EQ(perArea.count(1), 0u);
  EXPECT_GT(perArea[0], 0);
  EXPECT_GT(perArea[2], 0);
  ASSERT_NE(Player(), nullptr);
  EXPECT_EQ(AreaOf(*Player()), 1);
}

// Normal play uses the level number itself as the index; the testing switch uses levelNumber - 1.
TEST_F(LevelManagerTest, TheRecordComesFromTheStoredLevelOrTheTestingSwitch) {
  // The record at index i asks for i + 1 enemies, so the number spawned tells which record was
  // used: stored level 3 gives 4.
  const Json levels = Json::array({{{"numberOfEnemies", 1}},
                                   {{"numberOfEnemies", 2}},
                                   {{"numberOfEnemies", 3}},
                                   {{"numberOfEnemies", 4}}});
  Start(2, levels, 3);
  EXPECT_EQ(Enemies().size(), 4u);
  // levelNumber 3 means index 2 and so 3 enemies. The stored level is 1, which would have given 2.
  Start(2, levels, 1, {{"testingGame", true}, {"levelNumber", 3}});
  EXPECT_EQ(Enemies().size(), 3u);

  PlayerPrefsManager::SetSMap(2);
  PlayerPrefsManager::SetCurrentLevelOfStoryTwo(1);
  ASSERT_EQ(Load(GameplayScene(AreaLevel(2, levels), AreaObjects(2))), "");
  Frames(1);
  EXPECT_EQ(Enemies().size(), 2u);

  // Story 0 selects no record, so neither enemies nor a player are spawned.
  PlayerPrefsManager::SetSMap(0);
  ASSERT_EQ(Load(GameplayScene(AreaLevel(2, levels), AreaObjects(2))), "");
  Frames(1);
  EXPECT_EQ(Enemies().size(), 0u);
  EXPECT_EQ(Player(), nullptr);
  EXPECT_TRUE(Active("HUD/Pause")) << "the hand-over happens whatever the story";
}

// Data that breaks the limits is logged and set up as far as it goes; the set-up always ends.
TEST_F(LevelManagerTest, BrokenRecordsNeverHang) {
  struct Case {
    const char* what;
    int areas;
    Json record;
    int level;
    std::size_t enemies;
    bool player;
    int left;
  };
  // With one area, the player takes it and the record keeps its count of 4. A player area outside
  // the range costs the player but not the enemies. Level 5 is past the two records, so nothing is
  // spawned and record 1 stays untouched.
  const Case cases[] = {
      {"groups of 0 become groups of 1", 2, {{"numberOfEnemies", 3}, {"minEnemiesInArea", 0}}, 1, 3, true, 0},
      {"negative groups become groups of 1",
       2,
       {{"numberOfEnemies", 2}, {"minEnemiesInArea", -2}},
       1,
       2,
       true,
       0},
      {"one area: nowhere for enemies", 1, {{"numberOfEnemies", 4}}, 1, 0, true, 4},
      {"player area out of range", 2, {{"numberOfEnemies", 4}, {"playerSpawnArea", 7}}, 1, 4, false, 0},
      {"player area negative", 2, {{"numberOfEnemies", 2}, {"playerSpawnArea", -1}}, 1, 2, false, 0},
      {"no record for the level", 2, {{"numberOfEnemies", 4}}, 5, 0, false, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Marks the log before the start, so that only lines written by this case's set-up count.
    const std::uint64_t mark = engine::Log::Mark();
    Start(c.areas, Json::array({Json::object(), c.record}), c.level);
    EXPECT_EQ(Enemies().size(), c.enemies);
    EXPECT_EQ(Player() != nullptr, c.player);
    EXPECT_EQ(Record(1).numberOfEnemies, c.left);
    EXPECT_FALSE(engine::Log::LinesSince(mark).empty()) << "the fault is logged";
    // Without a player there is no area to keep the enemies out of.
    if (!c.player) continue;
    for (auto* e : Enemies())
      EXPECT_NE(AreaOf(*e), AreaOf(*Player()));
  }
}

}  // namespace
}  // namespace leveltest
