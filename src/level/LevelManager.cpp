/*
 * Turns the stored story and level into a populated scene: OnStart hands the component to
 * GameStateManager, RecordIndex picks the entry of `levels`, and Spawn places the player before
 * any enemies. The hand-over does not wait for a valid record, so a level without one is still
 * handed over. Spawn counts the record down in place, so a second story set-up from the same
 * record would find no enemies left to place.
 */
#include "level/LevelManager.h"
#include "level/WaveSurvival.h"

#include <limits>

#include <string>

#include "foundations/PlayerPrefsManager.h"
#include "level/Area.h"
#include "level/GameStateManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace game {

namespace {

std::string Where(const LevelManager& manager) {
  return "LevelManager " + manager.gameObject().Path();
}

}  // namespace

// The result is not checked against `levels`; a caller that indexes with it must test the range
// first, as OnStart does. A testing levelNumber of 3 gives index 2, while a stored level 3 gives
// index 3.
std::optional<int> LevelManager::RecordIndex() const {
  // A levelNumber of INT_MIN has no record before it (and must not overflow on the way).
  if (testingGame)
    return levelNumber > std::numeric_limits<int>::min() ? std::optional<int>(levelNumber - 1) : std::nullopt;
  const int map = PlayerPrefsManager::GetMap();
  if (map == 1) return PlayerPrefsManager::GetCurrentLevelOfStoryOne();
  if (map == 2) return PlayerPrefsManager::GetCurrentLevelOfStoryTwo();
  return std::nullopt;
}

void LevelManager::OnStart() {
  if (GameStateManager::instance)
    GameStateManager::instance->SetCurrentLevelObjective(this);
  else
    engine::Log::Error(Where(*this) + ": the scene has no GameStateManager; the level is not handed over");

  const std::optional<int> index = RecordIndex();
  if (!index) return;
  // A testing levelNumber of 0 gives index -1, so the lower bound is needed as well as the upper
  // one.
  if (*index < 0 || *index >= static_cast<int>(levels.size())) {
    engine::Log::Error(Where(*this) + ": no spawn record levels[" + std::to_string(*index) + "] (" +
                       std::to_string(levels.size()) +
                       " records); nothing spawns. Add a record for every level of the story (index = level "
                       "number; with testingGame, levelNumber - 1)");
    return;
  }
  Spawn(levels[static_cast<std::size_t>(*index)]);
}

void LevelManager::Spawn(PlayerLevelAtributes& record) {
  const int areaCount = static_cast<int>(areas.size());
  // Gives null both for an index outside `areas` and for an empty entry, so one test covers either
  // case.
  auto areaAt = [&](int i) -> Area* {
    return i >= 0 && i < areaCount ? areas[static_cast<std::size_t>(i)].Get() : nullptr;
  };

  if (Area* playerArea = areaAt(record.playerSpawnArea))
    playerArea->SpawnPlayer();
  else
    engine::Log::Error(Where(*this) + ": playerSpawnArea " + std::to_string(record.playerSpawnArea) +
                       " is not an area of `areas` (" + std::to_string(areaCount) +
                       " entries); the player is not spawned. Use the index of an area that is set");

  // In wave survival the waves replace the story's population.
  if (WaveSurvival* waves = WaveSurvival::Running()) {
    // The player is already placed here; returning skips only the story's enemy draw and its
    // countdown of the record.
    waves->Begin(*this, record.playerSpawnArea);
    return;
  }
  if (record.numberOfEnemies <= 0) return;
  int group = record.minEnemiesInArea;
  if (group < 1) {
    engine::Log::Error(Where(*this) + ": minEnemiesInArea is " + std::to_string(group) +
                       "; enemies spawn in groups of 1. Set it to 1 or more");
    // A group of 0 would never lower numberOfEnemies and a negative one would raise it, so the
    // loop below would not end.
    group = 1;
  }
  bool anyEnemyArea = false;
  for (int i = 0; i < areaCount && !anyEnemyArea; ++i)
    anyEnemyArea = i != record.playerSpawnArea && areaAt(i) != nullptr;
  if (!anyEnemyArea) {
    engine::Log::Error(Where(*this) + ": no area other than the player's (" +
                       std::to_string(record.playerSpawnArea) + ") can take enemies; " +
                       std::to_string(record.numberOfEnemies) +
                       " enemies are not spawned. Add a second area");
    return;
  }

  // The draw ends: at least one drawable index exists (checked above), and every group lowers the count.
  engine::Random& random = engine().random();
  // A draw that hits the player's area or an empty entry is repeated without lowering the count;
  // only a spawned group uses up enemies. The same area may be drawn for several groups.
  while (record.numberOfEnemies > 0) {
    const int index = random.Range(0, areaCount);
    if (index == record.playerSpawnArea) continue;
    Area* area = areaAt(index);
    if (!area) continue;
    area->SpawnEnemies(group);
    record.numberOfEnemies -= group;
  }
}

void LevelManager::Describe(engine::TypeBuilder<LevelManager>& b) {
  b.Field("useTime", &LevelManager::useTime)
      .Field("seconds", &LevelManager::seconds)
      .Field("minutes", &LevelManager::minutes)
      .Field("useMinimap", &LevelManager::useMinimap)
      .Field("levels", &LevelManager::levels)
      .Field("areas", &LevelManager::areas)
      .Field("testingGame", &LevelManager::testingGame)
      .Field("levelNumber", &LevelManager::levelNumber);
  b.ExecutionOrder(-10);
}

LONGSHOT_REGISTER(LevelManager);

}  // namespace game
