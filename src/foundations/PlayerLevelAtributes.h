#pragma once
// One level's spawn record, held in the level configuration's `levels` list. The spawner counts
// `numberOfEnemies` down in place, so a record is used up by one spawn pass; loading the scene again
// brings the authored value back (records are rebuilt from the scene file on every load).
#include "platform/engine/Registry.h"

namespace game {

struct PlayerLevelAtributes {
  // Index into the level configuration's areas of the player's area; no enemies spawn there.
  int playerSpawnArea = 0;
  // Enemies still to spawn for the level.
  int numberOfEnemies = 5;
  // Enemies spawned at once into each randomly chosen area (at least 1 for the spawn loop to end).
  int minEnemiesInArea = 1;

  static void Describe(engine::TypeBuilder<PlayerLevelAtributes>& b) {
    b.Field("playerSpawnArea", &PlayerLevelAtributes::playerSpawnArea)
        .Field("numberOfEnemies", &PlayerLevelAtributes::numberOfEnemies)
        .Field("minEnemiesInArea", &PlayerLevelAtributes::minEnemiesInArea);
  }
};

}  // namespace game
