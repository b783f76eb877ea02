#pragma once
// The limits a story's level configuration and designer tables must keep, checked for `longshot validate`.
//
// Each fault is one line naming the file, the JSON pointer of the value at fault, the object and the fix. The
// set-up itself survives every one of these (LevelManager logs and spawns what it can), but a level that
// breaks them plays wrong: no player, no enemies, no reward or an empty briefing.
//
// For every LevelManager and every record the story can reach (levels[1..levelCount] in normal play, and
// levels[levelNumber - 1] while `testingGame` is on):
//   - the record exists;
//   - playerSpawnArea names a set entry of `areas`;
//   - minEnemiesInArea is at least 1;
//   - when the record has enemies, some area other than the player's can take them.
// Per LevelManager: `areas` holds at least two areas, every entry is set, `testingGame` is off (shipped
// content plays the stored level). Per area a record can use: at least one spawn position, every entry
// set, EnemyPaths as long as spawnPositions; enemy areas need an enemy template; player areas need
// gameData with a player template.
// Per story (with GameData): the objective, cash and experience tables have an entry for every level.
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "foundations/GameData.h"

namespace engine {
class Component;
}

namespace game {

class LevelManager;

struct LevelLimitsParams {
  // Named at the start of every fault of a level configuration ("assets/scenes/StoryOne_Levels.json").
  std::string sceneName;
  // Named at the start of every fault of a table ("assets/data/GameData.json").
  std::string gameDataFile = "GameData";
  // Where a LevelManager or Area is written in the scene file (its JSON pointer, "/objects/4/components/0");
  // a fault's pointer continues from there to the field. Unset or empty: "" (the component's own fields
  // are then named from the file's root).
  std::function<std::string(const engine::Component&)> pointerOf;
  // The story the scene plays: 1 or 2 (its GameData tables are checked); any other value checks no table.
  int story = 0;
  // The story's number of levels (level numbers 1..levelCount). 0 or less: the number of entries of the
  // story's longest table (objectives, cash, experience), so that a shorter table is named, or, without a
  // story, levels.size() - 1.
  int levelCount = 0;
};

// The faults of `managers` (the loaded scene's level configurations) and `gameData` (may be null: the
// tables are then not checked); empty when everything keeps its limits.
std::vector<std::string> CheckLevelLimits(std::span<const LevelManager* const> managers,
                                          const GameData* gameData, const LevelLimitsParams& params = {});

}  // namespace game
