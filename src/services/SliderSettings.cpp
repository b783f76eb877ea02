/*
 * Bounds a slider by the selected gun and treats its maximum as the unzoomed position, which is
 * why Reset and OnChangeFunction both refer to maxValue instead of a fixed number.
 */
#include "services/SliderSettings.h"

#include <array>

#include "foundations/PlayerPrefsManager.h"

namespace game {

std::optional<float> SliderSettings::MinimumFor(int weaponIndex) {
  static constexpr std::array<float, 4> kMinimum{6, 2, 8, 1};
  // The negative test must precede the cast, which would turn -1 into a huge index.
  if (weaponIndex < 0 || weaponIndex >= static_cast<int>(kMinimum.size())) return std::nullopt;
  return kMinimum[static_cast<std::size_t>(weaponIndex)];
}

void SliderSettings::OnActivate() {
  if (!slider) return;
  if (const auto minimum = MinimumFor(PlayerPrefsManager::GetCurrentlySelectedGun()))
    slider->SetMinValue(*minimum);
}

void SliderSettings::Reset() {
  if (slider) slider->SetValue(slider->maxValue);
}

void SliderSettings::OnChangeFunction() {
  // Without a slider the result is false.
  shouldZoom = slider && slider->value != slider->maxValue;
}

void SliderSettings::Describe(engine::TypeBuilder<SliderSettings>& b) {
  b.Field("slider", &SliderSettings::slider).Field("shouldZoom", &SliderSettings::shouldZoom);
  b.Op("Reset", &SliderSettings::Reset).Op("OnChangeFunction", &SliderSettings::OnChangeFunction);
}

LONGSHOT_REGISTER(SliderSettings);

}  // namespace game
