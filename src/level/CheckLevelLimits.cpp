/*
 * Checks the level setup of a scene against its designer tables and returns readable faults
 * instead of stopping at the first. CheckLevelLimits first compares the story's tables with the
 * number of levels, then goes through each manager: its area list, its test switch and the spawn
 * records that play can reach. While reading the records it notes which areas receive the player
 * and which can receive enemies, and CheckArea afterwards checks the areas so noted for what those
 * roles need. All messages go into one list, through Located or a Faults that holds the file,
 * pointer and owner.
 */
#include "level/CheckLevelLimits.h"

#include <algorithm>
#include <limits>
#include <set>

#include "level/Area.h"
#include "level/LevelManager.h"

namespace game {

namespace {

// Name and length of one designer table; the name also serves as its JSON pointer in the fault.
struct Table {
  const char* name;
  std::size_t size;
};

// Any story other than 1 gets the tables of story two, so the caller has to rule out other numbers
// first, as CheckLevelLimits does.
std::vector<Table> StoryTables(const GameData& data, int story) {
  if (story == 1)
    return {{"levelObjectives_StoryOne", data.levelObjectives_StoryOne.size()},
            {"levelCash_StoryOne", data.levelCash_StoryOne.size()},
            {"levelExperience_StoryOne", data.levelExperience_StoryOne.size()}};
  return {{"levelObjectives_StoryTwo", data.levelObjectives_StoryTwo.size()},
          {"levelCash_StoryTwo", data.levelCash_StoryTwo.size()},
          {"levelExperience_StoryTwo", data.levelExperience_StoryTwo.size()}};
}

// An empty pointer is written as "/", so the message keeps its three parts when the component's
// place is not known.
std::string Located(const std::string& file, const std::string& pointer, const std::string& fault) {
  return file + ": " + (pointer.empty() ? std::string("/") : pointer) + ": " + fault;
}

// The faults of one component: each names the file, the component's pointer followed by `field`, and the
// component itself (`who`) before the fault.
struct Faults {
  // The file name and the output list are held by reference and must outlive this object; the
  // pointer and owner are own copies, so temporaries may be passed for them.
  const std::string& file;
  std::string pointer;
  std::string who;
  std::vector<std::string>& out;
  void Add(const std::string& field, const std::string& fault) const {
    out.push_back(Located(file, pointer + field, who + ": " + fault));
  }
};

// The two flags say which roles the area has in the reachable levels. Markers and paths are needed
// for either role, but a missing template is a fault only where that role occurs.
void CheckArea(const Area& area, const Faults& f, bool takesPlayer, bool takesEnemies) {
  if (area.spawnPositions.empty())
    f.Add("/spawnPositions", "spawnPositions is empty: add at least one marker");
  for (std::size_t i = 0; i < area.spawnPositions.size(); ++i)
    if (!area.spawnPositions[i])
      f.Add("/spawnPositions/" + std::to_string(i),
            "spawnPositions[" + std::to_string(i) + "] is empty: point it at a marker");
  // Paths are matched to positions by index, so the lengths must agree; a null entry is accepted
  // as a position without a route.
  if (area.EnemyPaths.size() != area.spawnPositions.size())
    f.Add("/EnemyPaths", "EnemyPaths has " + std::to_string(area.EnemyPaths.size()) + " entries for " +
                             std::to_string(area.spawnPositions.size()) +
                             " spawnPositions: give one entry (a route or null) per position");
  if (takesEnemies && !area.enemyTemplate)
    f.Add("/enemyTemplate",
          "enemyTemplate is not set, but levels spawn enemies here: set the enemy template");
  // gameData is tested before its template is read, and the message tells the two cases apart.
  if (takesPlayer && (!area.gameData || !area.gameData->playerTemplate))
    f.Add("/gameData", "the player spawns here, but " +
                           (area.gameData ? "gameData '" + area.gameData.name + "' has no playerTemplate"
                                          : std::string("gameData is not set")) +
                           ": set gameData to the designer table with the player template");
}

}  // namespace

std::vector<std::string> CheckLevelLimits(std::span<const LevelManager* const> managers,
                                          const GameData* gameData, const LevelLimitsParams& params) {
  std::vector<std::string> faults;
  const std::string& scene = params.sceneName;
  auto pointerOf = [&](const engine::Component& c) {
    return params.pointerOf ? params.pointerOf(c) : std::string();
  };
  // Other story numbers have no tables, so the table check is skipped and levelCount stays as the
  // caller gave it.
  const bool story = params.story == 1 || params.story == 2;

  int levelCount = params.levelCount;
  if (story && gameData) {
    const std::vector<Table> tables = StoryTables(*gameData, params.story);
    // A positive count from the caller wins. Otherwise tables of 10, 8 and 10 entries give 10
    // levels, and the one with 8 is reported below.
    if (levelCount <= 0) {
      // The longest table says how many levels the designers meant: a shorter one is then a missing entry,
      // and every record up to that level is checked.
      std::size_t longest = 0;
      for (const Table& t : tables)
        longest = std::max(longest, t.size);
      levelCount = static_cast<int>(longest);
    }
    for (const Table& t : tables)
      if (static_cast<int>(t.size) < levelCount)
        faults.push_back(Located(params.gameDataFile, std::string("/") + t.name,
                                 "GameData." + std::string(t.name) + " has " + std::to_string(t.size) +
                                     " entries for " + std::to_string(levelCount) + " levels of story " +
                                     std::to_string(params.story) + " (" + scene +
                                     "): add an entry for every level"));
  }

  for (const LevelManager* manager : managers) {
    if (!manager) continue;
    const Faults where{scene, pointerOf(*manager), "LevelManager '" + manager->gameObject().Path() + "'",
                       faults};
    const auto& levels = manager->levels;
    const auto& areas = manager->areas;
    const int areaCount = static_cast<int>(areas.size());
    // Null for an index out of range as well as for an unset entry, so the checks below treat both
    // alike.
    auto areaAt = [&](int i) -> const Area* {
      return i >= 0 && i < areaCount ? areas[static_cast<std::size_t>(i)].Get() : nullptr;
    };

    if (areaCount < 2)
      where.Add("/areas", "areas has " + std::to_string(areaCount) +
                              " entries: add at least two (the player's area never takes enemies)");
    for (int i = 0; i < areaCount; ++i)
      if (!areaAt(i))
        where.Add("/areas/" + std::to_string(i),
                  "areas[" + std::to_string(i) + "] is empty: point it at an Area");
    if (manager->testingGame)
      where.Add("/testingGame", "testingGame is on, so every run plays the record of levelNumber " +
                                    std::to_string(manager->levelNumber) + ": switch it off");

    // The records play can reach: the level number itself in normal play, levelNumber - 1 while testing.
    std::set<int> reachable;
    // With no count known, the records themselves set it, less the unused record 0: 6 records mean
    // levels 1 to 5. The max keeps an empty list at 0 instead of -1.
    const int count = levelCount > 0 ? levelCount : std::max(0, static_cast<int>(levels.size()) - 1);
    for (int level = 1; level <= count; ++level)
      reachable.insert(level);
    // The guard keeps the subtraction from overflowing at the lowest int. The index may lie
    // outside the list, or be 0 for levelNumber 1; the loop below handles both, and the set merges
    // it with a level already listed.
    if (manager->testingGame && manager->levelNumber > std::numeric_limits<int>::min())
      reachable.insert(manager->levelNumber - 1);

    std::set<int> playerAreas;
    std::set<int> enemyAreas;
    for (int index : reachable) {
      const std::string record = "levels[" + std::to_string(index) + "]";
      const std::string at = "/levels/" + std::to_string(index);
      // A missing record is reported and skipped before anything is read from it.
      if (index < 0 || index >= static_cast<int>(levels.size())) {
        where.Add("/levels", record + " is missing (" + std::to_string(levels.size()) +
                                 " records): add a spawn record for every level (index = level number)");
        continue;
      }
      const PlayerLevelAtributes& r = levels[static_cast<std::size_t>(index)];
      if (areaAt(r.playerSpawnArea))
        playerAreas.insert(r.playerSpawnArea);
      else
        where.Add(at + "/playerSpawnArea",
                  record + ".playerSpawnArea is " + std::to_string(r.playerSpawnArea) +
                      ", not a set entry of areas (0.." + std::to_string(areaCount - 1) +
                      "): use the index of the player's area");
      if (r.minEnemiesInArea < 1)
        where.Add(at + "/minEnemiesInArea", record + ".minEnemiesInArea is " +
                                                std::to_string(r.minEnemiesInArea) + ": set it to 1 or more");
      if (r.numberOfEnemies > 0) {
        bool any = false;
        // Any set area except the player's can take this level's enemies, so all of them are
        // noted, not just the first. If playerSpawnArea is itself invalid, no area is excluded
        // here.
        for (int i = 0; i < areaCount; ++i)
          if (i != r.playerSpawnArea && areaAt(i)) {
            any = true;
            enemyAreas.insert(i);
          }
        if (!any)
          where.Add(at + "/numberOfEnemies",
                    record + " spawns " + std::to_string(r.numberOfEnemies) +
                        " enemies but no area other than the player's can take them: add an area");
      }
    }

    // Areas are checked after all records so that one used by several levels is reported once,
    // with its roles combined: it may hold the player in one level and enemies in another. Areas
    // that no reachable record uses are left out.
    for (int i = 0; i < areaCount; ++i) {
      const Area* area = areaAt(i);
      const bool player = playerAreas.contains(i);
      const bool enemies = enemyAreas.contains(i);
      if (!area || (!player && !enemies)) continue;
      // The pointer is the area's own, while the owner text starts with the manager's, so the
      // message shows which list entry led here.
      CheckArea(*area,
                {scene, pointerOf(*area),
                 where.who + ".areas[" + std::to_string(i) + "] (Area '" + area->gameObject().Path() + "')",
                 faults},
                player, enemies);
    }
  }
  return faults;
}

}  // namespace game
