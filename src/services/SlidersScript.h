#pragma once
// SlidersScript: the look-sensitivity and view-distance sliders of a settings panel (the menu's settings
// screen, the in-level settings panel of GameStateManager).
//
// - On activation, and when the level run controller asks (Initialization): both sliders take the stored
//   "Sensitivity" and "FAR" and the values are applied at once.
// - Applying: the stored sensitivity reaches the first active MouseLook of the scene (none in the menu
//   scene: nothing happens), the stored view distance the main camera's far clipping distance.
// - A player's change stores the slider's value ("FAR" as a whole number, half to even) and applies it;
//   the click plays first when there is a `source`.
// Every reference may be absent: its step is skipped, so a panel without a click changes values silently.
#include "platform/audio/AudioSource.h"
#include "platform/engine/Registry.h"
#include "platform/ui/Slider.h"

namespace game {

class SlidersScript : public engine::Component {
 public:
  engine::Ref<audio::AudioSource> source;
  engine::Ref<ui::Slider> sensitivitySlider;
  engine::Ref<ui::Slider> farSlider;

  void OnActivate() override { Initialization(); }

  void Initialization();
  void InitSensitivity();
  void InitFOV();
  void LoadSensitivitySettings();
  void LoadFOVSettings();
  // Bound to the sliders' onValueChanged.
  void OnChangeSensitivity();
  void OnChangeFOV();

  // The view distance stored for a slider value: the nearest whole number, halves to the even one.
  static int StoredFar(float sliderValue);

  static void Describe(engine::TypeBuilder<SlidersScript>& b);
};

}  // namespace game
