/*
 * Turns look counts into yaw on the body and pitch on the camera object. Tick adds the scaled
 * input to the stored angles, lets recoil decay and ends in Apply, which adds recoil only to the
 * rotations it writes, so yaw and pitch keep the player's own aim.
 */
#include "platform/fps/MouseLook.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/fps/CameraRig.h"
#include "platform/fps/GameExports.h"
#include "platform/fps/InputState.h"
#include "platform/render/Camera.h"

namespace fps {

void MouseLook::OnCreate() {
  if (cameraObj) return;
  // The rig's object is preferred because Tick looks for a CameraRig on cameraObj to scale the
  // turn by field of view.
  if (auto* rig = gameObject().GetComponentInChildren<CameraRig>(true))
    cameraObj.Reset(&rig->gameObject());
  else if (auto* cam = gameObject().GetComponentInChildren<render::Camera>(true))
    cameraObj.Reset(&cam->gameObject());
}

void MouseLook::OnActivate() {
  LoadSensitivity();
}

void MouseLook::OnStart() {
  // The spawn placement decides where the player looks first.
  yaw = transform().eulerAngles().y;
  pitch = std::clamp(pitch, minimumY, maximumY);
}

void MouseLook::LoadSensitivity() {
  const float stored = Stored(Exports().sensitivity);
  if (stored > 0) sensitivity = stored;
}

void MouseLook::AddRecoil(float x, float y) {
  recoilX += x;
  recoilY += y;
}

void MouseLook::SetAngles(float newYaw, float newPitch) {
  yaw = newYaw;
  pitch = std::clamp(newPitch, minimumY, maximumY);
  Apply();
}

void MouseLook::Tick() {
  InputState* input = gameObject().GetComponent<InputState>();
  if (input) input->Refresh();
  lookX = input ? input->lookX : 0;
  lookY = input ? input->lookY : 0;

  // With the defaults, 2.5 × 0.1 gives 0.25 degrees per count: 40 counts turn 10 degrees, or 5
  // when the rig's current field of view is half its default.
  float scale = sensitivity * degreesPerCount;
  if (cameraObj)
    if (auto* rig = cameraObj->GetComponent<CameraRig>(); rig && rig->defaultFov > 0)
      scale *= rig->CurrentFov() / rig->defaultFov;
  yaw = std::fmod(yaw + lookX * scale, 360.0f);
  pitch = std::clamp(pitch + lookY * scale, minimumY, maximumY);

  float dt = engine().time().deltaTime;
  if (dt > 0) {
    // The exponential keeps the decay independent of frame rate: at speed 6 a step of 1/60 s keeps
    // about 0.905 of the kick, and two half steps keep the same.
    float keep = std::exp(-recoilRecoverySpeed * dt);
    recoilX *= keep;
    recoilY *= keep;
  }
  Apply();
}

void MouseLook::Apply() {
  transform().localRotation = math::Euler(0, yaw + recoilX, 0);
  if (engine::GameObject* cam = cameraObj.Get(); cam && cam != &gameObject()) {
    // With a limit of 80, pitch 78 and recoil 5 show 80, while the stored values stay as they are.
    float viewPitch = std::clamp(pitch + recoilY, minimumY, maximumY);
    // A positive rotation about X tips the view down; pitch is up positive.
    cam->transform().localRotation = math::Euler(-viewPitch, 0, 0);
  }
}

void MouseLook::Describe(engine::TypeBuilder<MouseLook>& b) {
  b.Field("sensitivity", &MouseLook::sensitivity)
      .Field("degreesPerCount", &MouseLook::degreesPerCount)
      .Field("minimumY", &MouseLook::minimumY)
      .Field("maximumY", &MouseLook::maximumY)
      .Field("yaw", &MouseLook::yaw)
      .Field("pitch", &MouseLook::pitch)
      .Field("recoilX", &MouseLook::recoilX)
      .Field("recoilY", &MouseLook::recoilY)
      .Field("recoilRecoverySpeed", &MouseLook::recoilRecoverySpeed)
      .Field("deadZoneAiming", &MouseLook::deadZoneAiming)
      .Field("cameraObj", &MouseLook::cameraObj);
  b.Op("LoadSensitivity", &MouseLook::LoadSensitivity).Op("AddRecoil", &MouseLook::AddRecoil);
  b.ExecutionOrder(-40);
}

LONGSHOT_REGISTER(MouseLook);

}  // namespace fps
