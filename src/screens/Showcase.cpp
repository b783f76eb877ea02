/*
 * Swaps the showcase camera and locks or unlocks buttons for the selection screens; the caller
 * owns the camera reference and the list of held buttons, and passes that list back to release
 * them.
 */
#include "screens/Showcase.h"

#include <optional>

#include "platform/widgets/OrbitCamera.h"

namespace game {

void ReplaceShowcaseCamera(engine::Engine& engine, engine::Ref<engine::GameObject>& cam,
                           const engine::TemplateRef& camera, const engine::Ref<engine::GameObject>& anchor,
                           const engine::Ref<engine::GameObject>& viewPos) {
  if (cam) engine.Destroy(cam.Get());
  // Cleared at once, so the early return below leaves no reference to the destroyed camera.
  cam = nullptr;
  if (!camera) return;
  // Both stay unset without an anchor, and Instantiate then gets no position or rotation.
  std::optional<math::Vec3> at;
  std::optional<math::Quat> facing;
  if (anchor) {
    at = anchor->transform().position();
    facing = anchor->transform().rotation();
  }
  cam = engine.Instantiate(camera, nullptr, at, facing);
  if (!cam) return;
  if (auto* orbit = cam->GetComponent<widgets::OrbitCamera>(); orbit && viewPos)
    orbit->SetTarget(viewPos.Get());
}

std::vector<engine::Ref<ui::Button>> HoldButtons(engine::Engine& engine) {
  std::vector<engine::Ref<ui::Button>> held;
  for (ui::Button* button : engine.FindAll<ui::Button>()) {
    button->SetInteractable(false);
    held.emplace_back(button);
  }
  return held;
}

void ReleaseButtons(std::vector<engine::Ref<ui::Button>>& held) {
  for (auto& button : held)
    if (button) button->SetInteractable(true);
  // Emptying the list makes a second release do nothing.
  held.clear();
}

}  // namespace game
