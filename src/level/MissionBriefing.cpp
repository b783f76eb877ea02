#include "level/MissionBriefing.h"

#include "level/LevelManager.h"
#include "platform/engine/Engine.h"

namespace game {

void MissionBriefing::OnStart() {
  const LevelManager* level = engine().FindFirst<LevelManager>();
  // The record index is the level number itself, except in a testing set-up (levelNumber - 1).
  std::optional<int> number = level ? level->RecordIndex() : std::nullopt;
  if (number && level->testingGame) number = level->levelNumber;
  // Level numbers start at 1; a stored number below that (a damaged store) has no briefing to show.
  if (!number || *number < 1 || !objective) {
    Close();
    return;
  }
  objective->SetObjectiveIndex(*number - 1);
  Schedule("Close", showSeconds, [this] { Close(); });
}

void MissionBriefing::Close() {
  CancelInvoke("Close");
  if (objective) objective->StopTexting();
  gameObject().SetActive(false);
}

LONGSHOT_REGISTER(MissionBriefing);

}  // namespace game
