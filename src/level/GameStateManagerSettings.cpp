// The in-level settings panel of the level run controller: the sound and music switches and the
// sensitivity and view-distance sliders, brought in line with the stored settings on every activation.
#include "foundations/PlayerPrefsManager.h"
#include "level/GameStateManager.h"
#include "services/Settings.h"

namespace game {

using Prefs = PlayerPrefsManager;

void GameStateManager::InitializeSettings() {
  if (sliderSettings) sliderSettings->Initialization();
  if (ambientSound) ambientSound->SetIsOn(Prefs::IsSet(Prefs::GetAmbientSound()));
  if (ambientMusic) ambientMusic->SetIsOn(Prefs::IsSet(Prefs::GetAmbientMusic()));
  TurnSound();
  TurnMusic();
}

void GameStateManager::Set_AmbientSound() {
  Prefs::SetAmbientSound(ambientSound && ambientSound->isOn ? Prefs::kTrue : Prefs::kFalse);
  TurnSound();
  if (buttonAudioSource) buttonAudioSource->Play();
}

void GameStateManager::Set_AmbientMusic() {
  Prefs::SetAmbientMusic(ambientMusic && ambientMusic->isOn ? Prefs::kTrue : Prefs::kFalse);
  TurnMusic();
  if (buttonAudioSource) buttonAudioSource->Play();
}

void GameStateManager::TurnSound() {
  // Without a switch in the scene nothing is decided here: the level's sounds stay as they are.
  if (!ambientSound) return;
  const bool on = ambientSound->isOn;
  if (buttonAudioSource) buttonAudioSource->gameObject().SetActive(on);
  Settings::ApplySoundBus(engine(), on);
}

void GameStateManager::TurnMusic() {
  if (!ambientMusic) return;
  if (bgMusicAudioSource) bgMusicAudioSource->gameObject().SetActive(ambientMusic->isOn);
}

void GameStateManager::DescribeSettings(engine::TypeBuilder<GameStateManager>& b) {
  using G = GameStateManager;
  b.Field("buttonAudioSource", &G::buttonAudioSource)
      .Field("bgMusicAudioSource", &G::bgMusicAudioSource)
      .Field("sliderSettings", &G::sliderSettings)
      .Field("ambientSound", &G::ambientSound)
      .Field("ambientMusic", &G::ambientMusic);
  b.Op("InitializeSettings", &G::InitializeSettings)
      .Op("Set_AmbientSound", &G::Set_AmbientSound)
      .Op("Set_AmbientMusic", &G::Set_AmbientMusic)
      .Op("TurnSound", &G::TurnSound)
      .Op("TurnMusic", &G::TurnMusic);
}

}  // namespace game
