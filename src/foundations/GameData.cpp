/*
 * Registers GameData as a data type and ties each of its members to a name the engine can look up.
 */
#include "foundations/GameData.h"

namespace game {

// The quoted string is the registered name, and a member added to the struct stays unknown to the
// registry until it gets a Field entry here.
void GameData::Describe(engine::TypeBuilder<GameData>& b) {
  b.Field("levelObjectives_StoryOne", &GameData::levelObjectives_StoryOne)
      .Field("levelObjectives_StoryTwo", &GameData::levelObjectives_StoryTwo)
      .Field("levelHints_StoryOne", &GameData::levelHints_StoryOne)
      .Field("levelHints_StoryTwo", &GameData::levelHints_StoryTwo)
      .Field("levelCash_StoryOne", &GameData::levelCash_StoryOne)
      .Field("levelCash_StoryTwo", &GameData::levelCash_StoryTwo)
      .Field("levelExperience_StoryOne", &GameData::levelExperience_StoryOne)
      .Field("levelExperience_StoryTwo", &GameData::levelExperience_StoryTwo)
      .Field("playerTemplate", &GameData::playerTemplate)
      .Field("characterPrices", &GameData::characterPrices)
      .Field("camera", &GameData::camera)
      .Field("gunPrice", &GameData::gunPrice);
}

LONGSHOT_REGISTER_DATA(GameData);

}  // namespace game
