#pragma once
// SliderSettings: the zoom slider of the gameplay HUD. Its lower bound follows the weapon the player
// selected (each scope magnifies differently), and leaving its panel drops the zoom.
//
// - On activation: the slider's minimum is set from the selected weapon ("CurrentlySelectedGun": 0 → 6,
//   1 → 2, 2 → 8, 3 → 1); any other index leaves the authored minimum.
// - On deactivation: Reset() puts the slider back at its maximum (no zoom).
// - OnChangeFunction() (bound to the slider): `shouldZoom` is whether the value is off its maximum. What
//   the zoom drives is bound in the scene.
#include <optional>

#include "platform/engine/Registry.h"
#include "platform/ui/Slider.h"

namespace game {

class SliderSettings : public engine::Component {
 public:
  engine::Ref<ui::Slider> slider;
  bool shouldZoom = false;

  // The zoom slider's minimum for a weapon index, or none where the table has no entry.
  static std::optional<float> MinimumFor(int weaponIndex);

  void OnActivate() override;
  void OnDeactivate() override { Reset(); }
  void Reset();
  void OnChangeFunction();

  static void Describe(engine::TypeBuilder<SliderSettings>& b);
};

}  // namespace game
