#include "services/SlidersScript.h"

#include <cmath>
#include <limits>

#include "foundations/PlayerPrefsManager.h"
#include "platform/engine/Engine.h"
#include "platform/fps/MouseLook.h"
#include "platform/render/Camera.h"

namespace game {

using Prefs = PlayerPrefsManager;

int SlidersScript::StoredFar(float sliderValue) {
  if (!std::isfinite(sliderValue)) return 0;
  // nearbyint rounds halves to even in the default rounding mode, which the game never changes.
  const float rounded = std::nearbyint(sliderValue);
  if (rounded >= static_cast<float>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (rounded <= static_cast<float>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(rounded);
}

void SlidersScript::Initialization() {
  InitSensitivity();
  InitFOV();
}

void SlidersScript::InitSensitivity() {
  if (!sensitivitySlider) return;
  sensitivitySlider->SetValue(Prefs::GetSensitivity());
  LoadSensitivitySettings();
}

void SlidersScript::InitFOV() {
  if (!farSlider) return;
  farSlider->SetValue(static_cast<float>(Prefs::GetFAR()));
  LoadFOVSettings();
}

void SlidersScript::LoadSensitivitySettings() {
  // A stored 0 (never written) would freeze the view: the look keeps its authored sensitivity then.
  const float stored = Prefs::GetSensitivity();
  if (auto* look = engine().FindFirst<fps::MouseLook>(); look && look->IsActiveAndEnabled() && stored > 0)
    look->sensitivity = stored;
}

void SlidersScript::LoadFOVSettings() {
  auto* camera = render::Camera::main(engine());
  if (!camera) return;
  // A view distance that does not reach past the near plane would draw nothing at all; such a stored
  // value (0, never written) keeps the camera's own far clip.
  const int far = Prefs::GetFAR();
  if (static_cast<float>(far) > camera->nearClipPlane) camera->farClipPlane = static_cast<float>(far);
}

void SlidersScript::OnChangeSensitivity() {
  if (source) source->Play();
  if (sensitivitySlider) Prefs::SetSensitivity(sensitivitySlider->value);
  LoadSensitivitySettings();
}

void SlidersScript::OnChangeFOV() {
  if (source) source->Play();
  if (farSlider) Prefs::SetFAR(StoredFar(farSlider->value));
  LoadFOVSettings();
}

void SlidersScript::Describe(engine::TypeBuilder<SlidersScript>& b) {
  b.Field("source", &SlidersScript::source)
      .Field("sensitivitySlider", &SlidersScript::sensitivitySlider)
      .Field("farSlider", &SlidersScript::farSlider);
  b.Op("Initialization", &SlidersScript::Initialization)
      .Op("InitSensitivity", &SlidersScript::InitSensitivity)
      .Op("InitFOV", &SlidersScript::InitFOV)
      .Op("LoadSensitivitySettings", &SlidersScript::LoadSensitivitySettings)
      .Op("LoadFOVSettings", &SlidersScript::LoadFOVSettings)
      .Op("OnChangeSensitivity", &SlidersScript::OnChangeSensitivity)
      .Op("OnChangeFOV", &SlidersScript::OnChangeFOV);
}

LONGSHOT_REGISTER(SlidersScript);

}  // namespace game
