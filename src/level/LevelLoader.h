#pragma once
// LevelLoader: switches on the chosen level's objects of the gameplay scene and reports the level start.
//
// Before the first tick it shows `level`, then `environment`, and reports "level_start_1" (story one) or
// "level_start_2" (story two) with "level_index" = the story's current level number; another "Map" value
// reports nothing. It runs once per load of the gameplay scene.
#include "platform/engine/Registry.h"

namespace game {

class LevelLoader : public engine::Component {
 public:
  engine::Ref<engine::GameObject> environment;
  engine::Ref<engine::GameObject> level;
  // Not read by any step; kept for the designers' bookkeeping.
  int mapNumber = 0;

  void OnStart() override;

  static void Describe(engine::TypeBuilder<LevelLoader>& b) {
    b.Field("environment", &LevelLoader::environment)
        .Field("level", &LevelLoader::level)
        .Field("mapNumber", &LevelLoader::mapNumber);
  }
};

}  // namespace game
