/*
 * Moves the panel's choices between three places: the toggles, the stored preferences and the
 * running engine. Initialization carries stored values into the toggles. The Set_ methods go from
 * toggle to preference and then to any immediate effect, while SetQualityLevel and SetResolution
 * take the choice as an argument instead of reading a toggle. TurnSound and TurnMusic act on the
 * toggles' current state, not on the preferences, so the toggles have to be filled in first.
 * ApplyStoredView is static and touches no toggle, so it works without a panel.
 */
#include "services/Settings.h"

#include "foundations/PlayerPrefsManager.h"
#include "platform/audio/AudioModule.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/RenderModule.h"

namespace game {

using Prefs = PlayerPrefsManager;

namespace {

void SetOn(const engine::Ref<ui::Toggle>& toggle, bool on) {
  if (toggle) toggle->SetIsOn(on);
}

// Three toggles standing for three values: the one matching `value` on, the others off; a value that
// matches none leaves all three alone.
void ShowChoice(int value, int a, int b, int c, const engine::Ref<ui::Toggle>& ta,
                const engine::Ref<ui::Toggle>& tb, const engine::Ref<ui::Toggle>& tc) {
  if (value != a && value != b && value != c) return;
  SetOn(ta, value == a);
  SetOn(tb, value == b);
  SetOn(tc, value == c);
}

// A missing toggle reads as off, so storing through it writes kFalse.
int Flag(const engine::Ref<ui::Toggle>& toggle) {
  return toggle && toggle->isOn ? Prefs::kTrue : Prefs::kFalse;
}

}  // namespace

int Settings::RenderHeightFor(int resolution) {
  return resolution == 506 || resolution == 720 || resolution == 1080 ? resolution : 0;
}

void Settings::ApplySoundBus(engine::Engine& engine, bool on) {
  engine.Get<audio::AudioModule>().SetEffectsVolume(on ? 1.0f : 0.0f);
}

// The three settings are independent: a rejected quality still lets the render height and the
// colour grading through. Every level in the range is accepted, not just those with a toggle: a
// stored 4 is applied here, while ShowChoice finds no match for it and leaves the quality toggles
// alone.
void Settings::ApplyStoredView(engine::Engine& engine) {
  auto& render = engine.Get<render::RenderModule>();
  const int quality = Prefs::GetQuality();
  if (!Prefs::HasQuality()) {
    // Nothing chosen yet: the engine keeps its start level until the boot's first-run defaults set one.
  } else if (quality >= render::Quality::kLow && quality <= render::Quality::kHigh)
    render.quality.SetLevel(quality);
  else
    engine::Log::Warning("Settings: the stored quality " + std::to_string(quality) +
                         " is none of the levels 0 to 5; the engine keeps level " +
                         std::to_string(render.quality.level));
  render.view.SetRenderHeight(RenderHeightFor(Prefs::GetResolution()));
  render.view.colorGrading = Prefs::IsSet(Prefs::GetAmbientColor());
}

void Settings::Initialization() {
  SetOn(AmbientSound, Prefs::IsSet(Prefs::GetAmbientSound()));
  SetOn(amplifyColor, Prefs::IsSet(Prefs::GetAmbientColor()));
  SetOn(AmbientMusic, Prefs::IsSet(Prefs::GetAmbientMusic()));
  SetOn(fpsToggle, Prefs::IsSet(Prefs::GetShowFPS()));
  ShowChoice(Prefs::GetResolution(), 506, 720, 1080, lowResToggle, medResToggle, highResToggle);
  // A stored 3, for example, turns the middle toggle on and the other two off.
  ShowChoice(Prefs::GetQuality(), 0, 3, 5, lowQualityToggle, midQualityToggle, highQualityToggle);
  // These two calls read AmbientSound and AmbientMusic back, so they must stay below the lines
  // that set them.
  TurnSound();
  TurnMusic();
}

// TurnSound has to run before PlayClick: when sound is being switched on, it activates the
// source's object first, so the click confirming the change can be heard.
void Settings::Set_AmbientSound() {
  Prefs::SetAmbientSound(Flag(AmbientSound));
  TurnSound();
  PlayClick();
}

void Settings::Set_AmbientMusic() {
  Prefs::SetAmbientMusic(Flag(AmbientMusic));
  TurnMusic();
  PlayClick();
}

void Settings::Set_AmplifyColor() {
  Prefs::SetAmbientColor(Flag(amplifyColor));
  engine().Get<render::RenderModule>().view.colorGrading = Prefs::IsSet(Prefs::GetAmbientColor());
  PlayClick();
}

void Settings::Set_ShowFPS() {
  Prefs::SetShowFPS(Flag(fpsToggle));
  PlayClick();
}

void Settings::SetQualityLevel(int id) {
  PlayClick();
  Prefs::SetQuality(id);
  // SetLevel changes only what the next frames draw and spawn: nothing is rebuilt.
  engine().Get<render::RenderModule>().quality.SetLevel(Prefs::GetQuality());
}

// An id outside the three choices is still handed to the preferences, but RenderHeightFor turns it
// into 0 when it is read back: 900 gives the window's own height, 720 gives 720.
void Settings::SetResolution(int id) {
  PlayClick();
  Prefs::SetResolution(id);
  engine().Get<render::RenderModule>().view.SetRenderHeight(RenderHeightFor(Prefs::GetResolution()));
}

// Two switches work together here: the object's active state covers the menu's own source, the bus
// covers the other effects. The bus is set even when buttonAudioSource is missing.
void Settings::TurnSound() {
  const bool on = AmbientSound && AmbientSound->isOn;
  if (buttonAudioSource) buttonAudioSource->gameObject().SetActive(on);
  ApplySoundBus(engine(), on);
}

void Settings::TurnMusic() {
  const bool on = AmbientMusic && AmbientMusic->isOn;
  if (bgMusicAudioSource) bgMusicAudioSource->gameObject().SetActive(on);
}

void Settings::PlayClick() {
  // An inactive source plays nothing: with sound off the click is silent.
  if (buttonAudioSource) buttonAudioSource->Play();
}

void Settings::Describe(engine::TypeBuilder<Settings>& b) {
  b.Field("AmbientSound", &Settings::AmbientSound)
      .Field("AmbientMusic", &Settings::AmbientMusic)
      .Field("amplifyColor", &Settings::amplifyColor)
      .Field("lowQualityToggle", &Settings::lowQualityToggle)
      .Field("midQualityToggle", &Settings::midQualityToggle)
      .Field("highQualityToggle", &Settings::highQualityToggle)
      .Field("lowResToggle", &Settings::lowResToggle)
      .Field("medResToggle", &Settings::medResToggle)
      .Field("highResToggle", &Settings::highResToggle)
      .Field("buttonAudioSource", &Settings::buttonAudioSource)
      .Field("bgMusicAudioSource", &Settings::bgMusicAudioSource)
      .Field("fpsToggle", &Settings::fpsToggle);
  b.Op("Initialization", &Settings::Initialization)
      .Op("Set_AmbientSound", &Settings::Set_AmbientSound)
      .Op("Set_AmbientMusic", &Settings::Set_AmbientMusic)
      .Op("Set_AmplifyColor", &Settings::Set_AmplifyColor)
      .Op("Set_ShowFPS", &Settings::Set_ShowFPS)
      .Op("SetQualityLevel", &Settings::SetQualityLevel)
      .Op("SetResolution", &Settings::SetResolution)
      .Op("TurnSound", &Settings::TurnSound)
      .Op("TurnMusic", &Settings::TurnMusic);
}

LONGSHOT_REGISTER(Settings);

}  // namespace game
