/*
 * Shows the level's objects before it reads the stored story, so a "Map" value other than 1 or 2
 * skips only the analytics event, not the set-up of the scene.
 */
#include "level/LevelLoader.h"

#include <string>

#include "foundations/PlayerPrefsManager.h"
#include "level/Visibility.h"
#include "platform/analytics/DefaultReporter.h"

namespace game {

void LevelLoader::OnStart() {
  SetShown(level, true);
  SetShown(environment, true);
  const int map = PlayerPrefsManager::GetMap();
  if (map == 1)
    analytics::Reporter().Send(
        "level_start_1", {{"level_index", std::to_string(PlayerPrefsManager::GetCurrentLevelOfStoryOne())}});
  else if (map == 2)
    analytics::Reporter().Send(
        "level_start_2", {{"level_index", std::to_string(PlayerPrefsManager::GetCurrentLevelOfStoryTwo())}});
}

LONGSHOT_REGISTER(LevelLoader);

}  // namespace game
