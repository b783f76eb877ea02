#pragma once
// Area: a spawn area of a gameplay scene: spawn positions (invisible marker objects), an optional patrol
// route per position and an enemy template. It creates the enemies and the player.
//
// - Before the first tick every spawn position's object is hidden (the markers keep their placement).
// - Each tick, the keyboard key L going down spawns 3 more enemies here (a designer's test key; it works
//   in every area at once).
// - SpawnEnemies(n): n times, a random spawn position i gets a copy of `enemyTemplate` at its position and
//   rotation; when EnemyPaths[i] is set the new enemy's NpcAi follows that route (else it keeps the route
//   it was authored with). Several enemies may share a position. Then the enemy population starts an
//   activation sequence, which switches the new enemies on half a second later.
// - SpawnPlayer(): a random spawn position gets the player template of `gameData`, and the minimap is told
//   to follow the object that carries the PlayerController.
// Broken set-up (no spawn positions, no template) spawns nothing and is logged.
#include <vector>

#include "foundations/GameData.h"
#include "platform/engine/Registry.h"

namespace fps {
class PatrolRoute;
}

namespace game {

class Area : public engine::Component {
 public:
  // A designer tag; no step reads it.
  enum class EnemyDifficulty { Easy = 0, Medium = 1, Professional = 2, Hell = 3 };

  // Supplies the player template.
  engine::DataRef<GameData> gameData;
  std::vector<engine::Ref<engine::GameObject>> spawnPositions;
  EnemyDifficulty difficulty = EnemyDifficulty::Easy;
  // Entry i is the route of an enemy created at spawn position i; entries may be empty.
  std::vector<engine::Ref<fps::PatrolRoute>> EnemyPaths;
  engine::TemplateRef enemyTemplate;

  // The key that spawns kTestSpawnCount enemies.
  static constexpr const char* kTestSpawnKey = "L";
  static constexpr int kTestSpawnCount = 3;

  void OnStart() override;
  void Tick() override;

  void SpawnEnemies(int numbers);
  void SpawnPlayer();

  static void Describe(engine::TypeBuilder<Area>& b);
};

}  // namespace game
