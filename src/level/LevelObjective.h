#pragma once
// LevelObjective: the mission briefing panel (mission number, objective typed out, experience, reward).
//
// SetObjectiveIndex(index) fills it for the level at table index `index` (the level number - 1) of the
// stored story ("Map" 1 or 2); with another "Map" only the mission number is shown. An index outside one
// of the story's tables leaves that line as it was (logged). Both operations are bound in the scene.
#include "foundations/GameData.h"
#include "platform/engine/Registry.h"
#include "platform/ui/Text.h"
#include "platform/widgets/TypewriterText.h"

namespace game {

class LevelObjective : public engine::Component {
 public:
  engine::Ref<ui::Text> missionCounterText;
  engine::Ref<widgets::TypewriterText> objectiveText;
  engine::Ref<ui::Text> expText;
  engine::Ref<ui::Text> levelCashText;
  engine::DataRef<GameData> gameData;
  // The index last shown.
  int counter = 0;

  // Typing starts after this delay, in scaled seconds.
  static constexpr float kTypingDelay = 0.1f;

  void SetObjectiveIndex(int index);
  // Stops the typewriter of `objectiveText`, leaving what was typed.
  void StopTexting();

  static void Describe(engine::TypeBuilder<LevelObjective>& b) {
    b.Field("missionCounterText", &LevelObjective::missionCounterText)
        .Field("objectiveText", &LevelObjective::objectiveText)
        .Field("expText", &LevelObjective::expText)
        .Field("levelCashText", &LevelObjective::levelCashText)
        .Field("gameData", &LevelObjective::gameData)
        .Field("counter", &LevelObjective::counter);
    b.Op("SetObjectiveIndex", &LevelObjective::SetObjectiveIndex)
        .Op("StopTexting", &LevelObjective::StopTexting);
  }
};

}  // namespace game
