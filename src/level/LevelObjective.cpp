/*
 * Fills the briefing panel from the story tables in `gameData`. The mission number is written
 * first because it needs no table; then the stored "Map" selects which story's tables supply the
 * objective, experience and cash. Each table is looked up on its own through Entry, so a table
 * that is too short costs only its own line.
 */
#include "level/LevelObjective.h"

#include <string>

#include "foundations/PlayerPrefsManager.h"
#include "platform/engine/Log.h"

namespace game {

namespace {

// Entry `index` of `table`, or nothing (logged, naming the table) when the table has no such entry.
template <class T>
const T* Entry(const std::vector<T>& table, int index, const char* tableName) {
  // Testing for a negative index first matters because the cast to std::size_t would make it huge.
  // The pointer leads into the table itself, so it holds only while the table is not resized.
  if (index >= 0 && index < static_cast<int>(table.size())) return &table[static_cast<std::size_t>(index)];
  engine::Log::Error("LevelObjective: " + std::string(tableName) + " has no entry " + std::to_string(index) +
                     " (" + std::to_string(table.size()) + " entries); add one for every level of the story");
  return nullptr;
}

}  // namespace

void LevelObjective::SetObjectiveIndex(int index) {
  counter = index;
  if (missionCounterText) missionCounterText->SetText("Mission No. " + std::to_string(index + 1));
  const int map = PlayerPrefsManager::GetMap();
  if (map != 1 && map != 2) return;
  if (!gameData) {
    engine::Log::Error("LevelObjective: no gameData is set; the briefing shows only the mission number");
    return;
  }
  const GameData& data = *gameData;
  const bool one = map == 1;
  // Entry runs before the label is tested, so a missing entry is logged even when no label is set
  // to show it.
  if (const std::string* objective =
          Entry(one ? data.levelObjectives_StoryOne : data.levelObjectives_StoryTwo, index,
                one ? "levelObjectives_StoryOne" : "levelObjectives_StoryTwo");
      objective && objectiveText)
    objectiveText->StartTyping(*objective, kTypingDelay);
  if (const int* exp = Entry(one ? data.levelExperience_StoryOne : data.levelExperience_StoryTwo, index,
                             one ? "levelExperience_StoryOne" : "levelExperience_StoryTwo");
      exp && expText)
    expText->SetText("Exp +" + std::to_string(*exp));
  if (const int* cash = Entry(one ? data.levelCash_StoryOne : data.levelCash_StoryTwo, index,
                              one ? "levelCash_StoryOne" : "levelCash_StoryTwo");
      cash && levelCashText)
    levelCashText->SetText("Reward " + std::to_string(*cash));
}

void LevelObjective::StopTexting() {
  if (objectiveText) objectiveText->Stop();
}

LONGSHOT_REGISTER(LevelObjective);

}  // namespace game
