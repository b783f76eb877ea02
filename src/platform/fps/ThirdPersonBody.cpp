/*
 * Switches the renderers on and below its object with the camera rig's third-person flag; without
 * a rig they stay hidden.
 */
#include "platform/fps/ThirdPersonBody.h"

#include "platform/fps/CameraRig.h"
#include "platform/fps/PlayerController.h"
#include "platform/render/Renderer.h"

namespace fps {

void ThirdPersonBody::OnStart() {
  if (!cameraRig)
    if (auto* player = gameObject().GetComponentInParent<PlayerController>()) cameraRig = player->cameraRig;
  Show(cameraRig && cameraRig->thirdPersonActive);
}

void ThirdPersonBody::LateTick() {
  bool want = cameraRig && cameraRig->thirdPersonActive;
  // Until Show has run, `visible` says nothing about the renderers' real state, so applied_ forces
  // one pass.
  if (!applied_ || want != visible) Show(want);
}

void ThirdPersonBody::Show(bool show) {
  visible = show;
  applied_ = true;
  for (render::Renderer* r : gameObject().GetComponentsInChildren<render::Renderer>(true))
    r->SetEnabled(show);
}

void ThirdPersonBody::Describe(engine::TypeBuilder<ThirdPersonBody>& b) {
  b.Field("cameraRig", &ThirdPersonBody::cameraRig).Field("visible", &ThirdPersonBody::visible);
}

LONGSHOT_REGISTER(ThirdPersonBody);

}  // namespace fps
