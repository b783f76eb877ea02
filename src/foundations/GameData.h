#pragma once
// GameData: the designers' per-story tables, one shared data asset (assets/data/GameData.json) that
// several scene components reference. Tables are indexed by level number - 1; each has at least as many
// entries as its story has levels (`longshot validate` checks it against the level configurations).
#include <string>
#include <vector>

#include "platform/engine/Registry.h"

namespace game {

struct GameData {
  std::vector<std::string> levelObjectives_StoryOne;
  std::vector<std::string> levelObjectives_StoryTwo;
  std::vector<std::string> levelHints_StoryOne;
  std::vector<std::string> levelHints_StoryTwo;
  std::vector<int> levelCash_StoryOne;
  std::vector<int> levelCash_StoryTwo;
  // Shown on the briefing only, never accumulated.
  std::vector<int> levelExperience_StoryOne;
  std::vector<int> levelExperience_StoryTwo;
  // Created in the scene at the start of a level; it carries the player controller.
  engine::TemplateRef playerTemplate;
  std::vector<int> characterPrices;
  engine::TemplateRef camera;
  std::vector<int> gunPrice;

  static void Describe(engine::TypeBuilder<GameData>& b);
};

}  // namespace game
