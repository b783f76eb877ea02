#pragma once
// MissionBriefing: shows the level's briefing (mission number, objective typed out, experience and
// reward; a LevelObjective) over the HUD at the start of a level. Play is already running: the panel is
// small, takes no controls and never pauses; it closes on a tap on itself or after `showSeconds` of game
// time, whichever comes first.
//
// Before its first tick (after the level configuration handed the level over and spawned it) it fills
// `objective` for the level being played: the spawn record index of the scene's LevelManager is the level
// number, so the briefing's table index is that number - 1. With no level to brief ("Map" neither 1 nor 2,
// a stored level number below 1, no LevelManager) the panel closes at once.
#include "level/LevelObjective.h"
#include "platform/engine/Registry.h"

namespace game {

class MissionBriefing : public engine::Component {
 public:
  engine::Ref<LevelObjective> objective;
  float showSeconds = 4;

  void OnStart() override;
  // Closes the briefing (bound to the panel's own tap).
  void Close();

  static void Describe(engine::TypeBuilder<MissionBriefing>& b) {
    b.Field("objective", &MissionBriefing::objective).Field("showSeconds", &MissionBriefing::showSeconds);
    b.Op("Close", &MissionBriefing::Close);
  }
};

}  // namespace game
