#pragma once
// LevelSelect: the screen on which the player chooses a story or a game mode, a level and a difficulty.
//
// - Entry, on every activation: top bar refreshed, every level button of both stories interactable (every
//   level is open from the first start), the mode page up with both level pages and the difficulty panel
//   closed, and the stored difficulty's toggle switched on.
// - SetMap(value) stores the story and opens its page; a "Map" other than 1 or 2 only closes the
//   difficulty panel. SetGameMode(value) plays story one in that mode; mode 3 goes straight to level 11
//   and the weapon screen.
// - LoadLevel(id) makes `id` the story's current level (nothing is stored for a "Map" other than 1 or 2)
//   and opens the weapon screen, leaving its return target as it was.
// - SetGameDifficulty(id) stores the difficulty; the four toggles ignore taps for 0.6 s of game time, then
//   the story's page is up again and the panel closes. A stored difficulty outside 0-3 switches no toggle.
// - LoadTheLevel(a) loads scene `a` behind the loading panel (radial, whole per cent and "%").
// - Free coins: as on the main menu, for the level selection (flag `levelSelectionReward`).
#include <memory>
#include <string>
#include <vector>

#include "foundations/InfoDialoge.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Registry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "screens/GearSelection.h"
#include "screens/TopBarScript.h"

namespace game {

class LevelSelect : public engine::Component {
 public:
  engine::Ref<engine::GameObject> levelSelectionScreen;
  engine::Ref<GearSelection> gearSelection;
  engine::Ref<engine::GameObject> modeSelection;
  engine::Ref<engine::GameObject> storyOne;
  engine::Ref<engine::GameObject> storyTwo;
  std::vector<engine::Ref<ui::Button>> levelsOfStoryOne;
  std::vector<engine::Ref<ui::Button>> levelsOfStoryTwo;
  int levelCounter = 0;
  engine::Ref<TopBarScript> topBar;
  engine::Ref<engine::GameObject> gameDifficultyScreen;
  engine::Ref<ui::Toggle> easyToggle;
  engine::Ref<ui::Toggle> mediumToggle;
  engine::Ref<ui::Toggle> HardToggle;
  engine::Ref<ui::Toggle> ImpossibleToggle;
  engine::Ref<audio::AudioSource> buttonAudioSource;
  engine::Ref<InfoDialoge> infoDialoge;
  std::string storySceneName_One = "StoryOne_Levels";
  std::string storySceneName_Two = "StoryTwo_Levels";
  engine::Ref<engine::GameObject> Loading;
  engine::Ref<ui::Image> loadingRadial;
  engine::Ref<ui::Text> loadingText;
  std::shared_ptr<engine::AsyncLoad> ao;  // not content

  static constexpr int kReward = 50;
  static constexpr float kDifficultyClose = 0.6f;

  void OnCreate() override;
  void OnActivate() override;
  void Tick() override;

  void SetMap(int value);
  void SetGameMode(int value);
  void LoadLevel(int id);
  void ActiveDifficultyScreen();
  void SetGameDifficulty(int id);
  void GameToggle(bool value);
  void InitScreens();
  void InitModePage();
  void InitGameDiff();
  void InitGameDifficulty() { InitGameDiff(); }
  void CharacterSelection();
  void PlayLevel();
  void GetFreeCoins();
  void YesLevelSelectReward();
  void GoogleRewardPlayer();
  void NoLevelSelectReward();
  void LoadTheLevel(std::string a);

  static void Describe(engine::TypeBuilder<LevelSelect>& b) {
    b.Field("levelSelectionScreen", &LevelSelect::levelSelectionScreen)
        .Field("gearSelection", &LevelSelect::gearSelection)
        .Field("modeSelection", &LevelSelect::modeSelection)
        .Field("storyOne", &LevelSelect::storyOne)
        .Field("storyTwo", &LevelSelect::storyTwo)
        .Field("levelsOfStoryOne", &LevelSelect::levelsOfStoryOne)
        .Field("levelsOfStoryTwo", &LevelSelect::levelsOfStoryTwo)
        .Field("levelCounter", &LevelSelect::levelCounter)
        .Field("topBar", &LevelSelect::topBar)
        .Field("gameDifficultyScreen", &LevelSelect::gameDifficultyScreen)
        .Field("easyToggle", &LevelSelect::easyToggle)
        .Field("mediumToggle", &LevelSelect::mediumToggle)
        .Field("HardToggle", &LevelSelect::HardToggle)
        .Field("ImpossibleToggle", &LevelSelect::ImpossibleToggle)
        .Field("buttonAudioSource", &LevelSelect::buttonAudioSource)
        .Field("infoDialoge", &LevelSelect::infoDialoge)
        .Field("storySceneName_One", &LevelSelect::storySceneName_One)
        .Field("storySceneName_Two", &LevelSelect::storySceneName_Two)
        .Field("Loading", &LevelSelect::Loading)
        .Field("loadingRadial", &LevelSelect::loadingRadial)
        .Field("loadingText", &LevelSelect::loadingText);
    b.Op("SetMap", &LevelSelect::SetMap)
        .Op("SetGameMode", &LevelSelect::SetGameMode)
        .Op("LoadLevel", &LevelSelect::LoadLevel)
        .Op("ActiveDifficultyScreen", &LevelSelect::ActiveDifficultyScreen)
        .Op("SetGameDifficulty", &LevelSelect::SetGameDifficulty)
        .Op("GameToggle", &LevelSelect::GameToggle)
        .Op("InitScreens", &LevelSelect::InitScreens)
        .Op("InitModePage", &LevelSelect::InitModePage)
        .Op("InitGameDiff", &LevelSelect::InitGameDiff)
        .Op("InitGameDifficulty", &LevelSelect::InitGameDifficulty)
        .Op("CharacterSelection", &LevelSelect::CharacterSelection)
        .Op("PlayLevel", &LevelSelect::PlayLevel)
        .Op("GetFreeCoins", &LevelSelect::GetFreeCoins)
        .Op("YesLevelSelectReward", &LevelSelect::YesLevelSelectReward)
        .Op("GoogleRewardPlayer", &LevelSelect::GoogleRewardPlayer)
        .Op("NoLevelSelectReward", &LevelSelect::NoLevelSelectReward)
        .Op("LoadTheLevel", &LevelSelect::LoadTheLevel);
  }

 private:
  void Click();
  void Inform(const std::string& message);
  engine::Sequence GameDifficulty();
  engine::Sequence Loading_(std::string a);
};

}  // namespace game
