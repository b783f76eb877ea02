#pragma once
// Settings: the settings panel of the menu scene — sound, music and colour-effect switches, three quality
// toggles (bound with 0, 3 and 5) and three resolution toggles (506, 720 and 1080). MainMenu runs
// Initialization() on its activation.
//
// What each switch does, at once and at every later start (ApplyStoredView, run by the program before
// its first scene):
// - sound: the scene object of `buttonAudioSource` (which carries the menu's sound effects) is active
//   exactly while sound is on, and the mixer's effects bus is silent while it is off, so that gunshots and
//   blasts follow the switch too. The click after switching sound off is not heard.
// - music: the scene object of `bgMusicAudioSource` is active exactly while music is on.
// - colour effect ("AmbientColor"): the 3D view's colour-grading pass (render::ViewOptions).
// - quality: the engine's quality level (render::Quality), which the window and the weapon's effects read.
//   The engine starts at its highest level, so the stored level is applied at every start; a stored value
//   outside 0..5 leaves the level as it is.
// - resolution: the height at which the window renders the 3D view (render::ViewOptions::renderHeight),
//   scaled to the window; a stored value other than 506, 720 or 1080 (none stored on a fresh install)
//   renders at the window's own height.
// Stored values outside the choices leave the matching toggles as the scene authored them.
#include "platform/audio/AudioSource.h"
#include "platform/engine/Registry.h"
#include "platform/ui/Toggle.h"

namespace engine {
class Engine;
}

namespace game {

class Settings : public engine::Component {
 public:
  engine::Ref<ui::Toggle> AmbientSound;
  engine::Ref<ui::Toggle> AmbientMusic;
  engine::Ref<ui::Toggle> amplifyColor;
  engine::Ref<ui::Toggle> lowQualityToggle;
  engine::Ref<ui::Toggle> midQualityToggle;
  engine::Ref<ui::Toggle> highQualityToggle;
  engine::Ref<ui::Toggle> lowResToggle;
  engine::Ref<ui::Toggle> medResToggle;
  engine::Ref<ui::Toggle> highResToggle;
  engine::Ref<audio::AudioSource> buttonAudioSource;
  engine::Ref<audio::AudioSource> bgMusicAudioSource;
  // The "SHOW FPS" switch: the frame-time overlay of the gameplay scenes ("ShowFPS").
  engine::Ref<ui::Toggle> fpsToggle;

  void Initialization();
  void Set_AmbientSound();
  void Set_AmbientMusic();
  void Set_AmplifyColor();
  void Set_ShowFPS();
  void SetQualityLevel(int id);
  void SetResolution(int id);
  void TurnSound();
  void TurnMusic();

  // The stored quality, resolution and colour effect applied to the engine's render state.
  static void ApplyStoredView(engine::Engine& engine);
  // The render height of a resolution choice (0: the window's own height).
  static int RenderHeightFor(int resolution);
  // Sound effects audible or silent (the mixer's effects bus).
  static void ApplySoundBus(engine::Engine& engine, bool on);

  static void Describe(engine::TypeBuilder<Settings>& b);

 private:
  void PlayClick();
};

}  // namespace game
