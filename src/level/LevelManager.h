#pragma once
// LevelManager: the level configuration of a gameplay scene. It carries the countdown and minimap
// settings and one spawn record per level, hands itself to the level run controller and spawns the player
// and the enemies into its areas.
//
// Before the first tick (execution order -10: after GameStateManager's own before-first-tick step, before
// the components that look the player up in theirs):
//   1. GameStateManager::instance->SetCurrentLevelObjective(this): the HUD shows and play starts.
//   2. The spawn record: with `testingGame` the entry `levelNumber` - 1 of `levels`; otherwise entry
//      "CurrentLevelOfStoryOne" ("Map" 1) or "CurrentLevelOfStoryTwo" ("Map" 2): the level number itself,
//      not the number - 1. Any other "Map" spawns nothing.
//   3. The player spawns in area `playerSpawnArea` of the record.
//   4. While the record's numberOfEnemies > 0: a random area other than the player's gets
//      minEnemiesInArea enemies and numberOfEnemies falls by as many. The last group is not shortened, so
//      the level gets minEnemiesInArea * ceil(numberOfEnemies / minEnemiesInArea) enemies, and the record
//      is used up in place (5 with groups of 2 spawns 6 and leaves -1).
//
// Data that breaks the limits (CheckLevelLimits names them for `longshot validate`) never hangs or
// crashes the set-up; each case is logged with the fix:
//   - no record at the index: nothing spawns;
//   - playerSpawnArea outside `areas` (or an empty entry there): no player; enemies still spawn into
//     the other areas;
//   - minEnemiesInArea < 1: groups of 1;
//   - no area other than the player's: no enemies.
#include <optional>
#include <vector>

#include "foundations/PlayerLevelAtributes.h"
#include "platform/engine/Registry.h"

namespace game {

class Area;

class LevelManager : public engine::Component {
 public:
  bool useTime = true;
  float seconds = 59;
  float minutes = 0;
  bool useMinimap = false;
  std::vector<PlayerLevelAtributes> levels;
  std::vector<engine::Ref<Area>> areas;
  // Testing switch: set up `levelNumber` instead of the stored level.
  bool testingGame = false;
  int levelNumber = 0;

  void OnStart() override;

  // The index in `levels` of the record the set-up uses, or nothing when the stored "Map" is neither 1
  // nor 2.
  std::optional<int> RecordIndex() const;

  static void Describe(engine::TypeBuilder<LevelManager>& b);

 private:
  void Spawn(PlayerLevelAtributes& record);
};

}  // namespace game
