/*
 * Leads the player from the choice of story or mode through level and difficulty to the weapon
 * screen by showing and hiding panels. The steps share their choices through the stored
 * preferences: SetMap and SetGameMode write the map, and LoadLevel and the difficulty sequence
 * read it back to decide which story they act on. A map must therefore be stored before a level is
 * picked. Closing the difficulty panel and loading a scene run as sequences over several frames.
 */
#include "screens/LevelSelect.h"

#include "foundations/PlayerPrefsManager.h"
#include "level/LoadProgress.h"
#include "level/Visibility.h"
#include "platform/engine/Log.h"
#include "services/AdsManager.h"

namespace game {

using Prefs = PlayerPrefsManager;

void LevelSelect::OnCreate() {
  // The screen that LoadLevel and CharacterSelection hide is this component's own object, so
  // showing it again runs OnActivate and returns to the mode page.
  levelSelectionScreen = &gameObject();
}

void LevelSelect::OnActivate() {
  if (topBar) topBar->Initialization();
  for (auto* page : {&levelsOfStoryOne, &levelsOfStoryTwo})
    for (auto& button : *page)
      if (button) button->SetInteractable(true);
  InitScreens();
  InitGameDiff();
}

void LevelSelect::Tick() {
  // Cleared before the payment, so one raise of the flag pays once.
  if (AdsManager* ads = AdsManager::instance.Get(); ads && ads->levelSelectionReward.exchange(false))
    GoogleRewardPlayer();
}

void LevelSelect::Click() {
  if (buttonAudioSource) buttonAudioSource->Play();
}

void LevelSelect::Inform(const std::string& message) {
  if (infoDialoge)
    infoDialoge->ShowInformation(message);
  else
    engine::Log::Info("LevelSelect: " + message);
}

void LevelSelect::SetMap(int value) {
  Click();
  Prefs::SetSMap(value);
  const int map = Prefs::GetMap();
  if (map == 1 || map == 2) {
    SetShown(modeSelection, false);
    SetShown(storyOne, map == 1);
    SetShown(storyTwo, map == 2);
  }
  SetShown(gameDifficultyScreen, false);
}

void LevelSelect::SetGameMode(int value) {
  Click();
  // The map goes in first because LoadLevel reads it: mode 3 thus stores level 11 under story one.
  Prefs::SetSMap(1);
  Prefs::SetGameMode(value);
  if (value == 3) {
    LoadLevel(11);
    return;
  }
  SetShown(modeSelection, false);
  SetShown(storyOne, true);
}

void LevelSelect::LoadLevel(int id) {
  Click();
  const int map = Prefs::GetMap();
  if (map == 1) {
    levelCounter = id;
    Prefs::SetCurrentLevelOfStoryOne(id);
  } else if (map == 2) {
    levelCounter = id;
    Prefs::SetCurrentLevelOfStoryTwo(id);
  }
  SetShown(gearSelection, true);
  SetShown(levelSelectionScreen, false);
}

void LevelSelect::ActiveDifficultyScreen() {
  Click();
  InitGameDiff();
}

void LevelSelect::SetGameDifficulty(int id) {
  Click();
  Prefs::SetGameDifficulty(id);
  // Locked before the wait, so a second tap cannot start another closing sequence; GameDifficulty
  // unlocks the toggles as its last step.
  GameToggle(false);
  StartSequence("GameDifficulty", GameDifficulty());
}

engine::Sequence LevelSelect::GameDifficulty() {
  co_await engine::WaitSeconds{kDifficultyClose};
  // Read after the wait, so the page shown follows the map stored at that moment.
  const int map = Prefs::GetMap();
  if (map == 1 || map == 2) {
    SetShown(storyOne, map == 1);
    SetShown(storyTwo, map == 2);
  }
  SetShown(gameDifficultyScreen, false);
  GameToggle(true);
}

void LevelSelect::GameToggle(bool value) {
  for (auto* toggle : {&easyToggle, &mediumToggle, &HardToggle, &ImpossibleToggle})
    if (*toggle) (*toggle)->SetInteractable(value);
}

void LevelSelect::InitScreens() {
  InitModePage();
  SetShown(gameDifficultyScreen, false);
}

void LevelSelect::InitModePage() {
  SetShown(modeSelection, true);
  SetShown(storyOne, false);
  SetShown(storyTwo, false);
}

void LevelSelect::InitGameDiff() {
  // The position in this array is the stored number, so the order must not change: 0 is
  // easyToggle, 2 is HardToggle.
  const engine::Ref<ui::Toggle>* toggles[] = {&easyToggle, &mediumToggle, &HardToggle, &ImpossibleToggle};
  const int stored = Prefs::GetGameDifficulty();
  // Guards the array index: a stored -1 or 4 returns here and leaves the toggles as they were.
  if (stored < 0 || stored > 3) return;
  if (const auto& toggle = *toggles[stored]) toggle->SetIsOn(true);
}

void LevelSelect::CharacterSelection() {
  if (gearSelection) gearSelection->TakeMyReference(levelSelectionScreen.Get());
  SetShown(levelSelectionScreen, false);
  SetShown(gearSelection, true);
}

void LevelSelect::PlayLevel() {
  Prefs::SetCurrentLevelOfStoryOne(levelCounter);
  LoadTheLevel(storySceneName_One);
}

void LevelSelect::GetFreeCoins() {
  Click();
  AdsManager* ads = AdsManager::instance.Get();
  if (!ads || !ads->ShowRewardedVideo(AdsManager::kLevelSelection)) NoLevelSelectReward();
}

void LevelSelect::YesLevelSelectReward() {
  Prefs::SetCash(kReward);
  Inform("You received coins 50 cash");
  if (topBar) topBar->Initialization();
}

void LevelSelect::GoogleRewardPlayer() {
  YesLevelSelectReward();
}

void LevelSelect::NoLevelSelectReward() {
  Inform("No video found! Try again later.");
}

void LevelSelect::LoadTheLevel(std::string a) {
  if (ao && !ao->isDone) return;  // one load at a time
  StartSequence("LoadTheLevel", Loading_(std::move(a)));
}

// The name is taken by value so that the coroutine frame owns it across the waits, after
// LoadTheLevel has returned.
engine::Sequence LevelSelect::Loading_(std::string a) {
  ao = engine().LoadSceneAsync(a);
  // A load that did not start leaves ao null, so the panel stays hidden and a later request passes
  // the guard in LoadTheLevel.
  if (!ao) co_return;
  ao->allowSceneActivation = false;
  SetShown(Loading, true);
  if (loadingRadial) loadingRadial->SetFillAmount(0);
  if (loadingText) loadingText->SetText("");
  while (!ao->isDone) {
    ShowLoadProgress(*ao, loadingRadial, loadingText, "%");
    co_await engine::NextFrame{};
  }
}

LONGSHOT_REGISTER(LevelSelect);

}  // namespace game
