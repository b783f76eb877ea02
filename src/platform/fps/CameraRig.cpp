/*
 * Eases the camera's field of view towards its zoom target once per frame, then places the camera
 * object from the movement's camera height, the walking bob and the third-person distance.
 * OnCreate fills in references that content left unset; a lookup can come up empty, so the later
 * methods test them before use. The zoom carries on from the value held in the camera itself, and
 * the bob from its stored phase.
 */
#include "platform/fps/CameraRig.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/fps/GameExports.h"
#include "platform/fps/MovementController.h"
#include "platform/fps/PlayerController.h"
#include "platform/fps/ThirdPersonBody.h"
#include "platform/fps/WeaponInventory.h"
#include "platform/render/Camera.h"

namespace fps {

namespace {
constexpr float kFovSnap = 0.05f;
constexpr float kTwoPi = 6.283185307179586f;
}  // namespace

void CameraRig::OnCreate() {
  // Camera::main() looks for this tag first.
  if (gameObject().CompareTag("Untagged")) gameObject().SetTag("MainCamera");
  if (!camera) camera.Reset(gameObject().GetComponent<render::Camera>());
  if (!playerObj)
    if (auto* player = gameObject().GetComponentInParent<PlayerController>())
      playerObj.Reset(&player->gameObject());
  if (!weaponObj)
    if (auto* inventory = gameObject().GetComponentInChildren<WeaponInventory>(true))
      weaponObj.Reset(&inventory->gameObject());
  if (!thirdPersonBody && playerObj)
    thirdPersonBody.Reset(playerObj->GetComponentInChildren<ThirdPersonBody>(true));
  if (camera) camera->fieldOfView = defaultFov;
}

void CameraRig::OnActivate() {
  LoadFarClip();
}

void CameraRig::OnStart() {
  if (camera) camera->fieldOfView = defaultFov;
}

void CameraRig::LoadFarClip() {
  const int far = Stored(Exports().farClip);
  if (far > 0 && camera) camera->farClipPlane = static_cast<float>(far);
}

void CameraRig::SetThirdPerson(bool on) {
  thirdPersonActive = on;
}

float CameraRig::CurrentFov() const {
  return camera ? camera->fieldOfView : defaultFov;
}

void CameraRig::LateTick() {
  float dt = engine().time().deltaTime;
  const PlayerController* player = playerObj ? playerObj->GetComponent<PlayerController>() : nullptr;
  const MovementController* movement = playerObj ? playerObj->GetComponent<MovementController>() : nullptr;

  // --- zoom
  if (render::Camera* cam = camera.Get(); cam && dt > 0) {
    float target = player && player->zoomed ? zoomFov : defaultFov;
    float fov = cam->fieldOfView;
    // The share of the gap covered depends on dt, so two short frames end where one long frame
    // would. From 60 towards 20 at speed 10, a dt of 0.1 covers about 63% and gives about 34.7.
    fov += (target - fov) * (1 - std::exp(-zoomSpeed * dt));
    if (std::abs(target - fov) < kFovSnap) fov = target;
    cam->fieldOfView = fov;
  }

  // --- placement (only when the rig hangs below the player it follows)
  if (!movement || gameObject().parent() != playerObj.Get()) return;
  float bob = 0;
  if (useBob && !thirdPersonActive && movement->grounded && movement->moving && dt > 0) {
    float speed = std::hypot(movement->velocity.x, movement->velocity.z);
    // The phase follows the distance walked: 5 m/s at 1.8 cycles per metre over 0.02 s is 0.18 of
    // a cycle, about 1.13 radians. Wrapping at one turn keeps float precision on long walks.
    bobPhase_ = std::fmod(bobPhase_ + speed * bobFrequency * dt * kTwoPi, kTwoPi);
    bob = std::sin(bobPhase_) * bobAmount;
  } else if (dt > 0) {
    // The next walk then starts at sin 0, without a jump in eye height.
    bobPhase_ = 0;
  }
  math::Vec3 eye(0, movement->cameraHeight + bob, 0);
  // localPosition is in the parent's axes, so the view direction is built from the local rotation,
  // not the world one.
  if (thirdPersonActive) eye -= transform().localRotation * math::kForward * zoomDistance;
  transform().localPosition = eye;
}

void CameraRig::Describe(engine::TypeBuilder<CameraRig>& b) {
  b.Field("playerObj", &CameraRig::playerObj)
      .Field("weaponObj", &CameraRig::weaponObj)
      .Field("thirdPersonBody", &CameraRig::thirdPersonBody)
      .Field("camera", &CameraRig::camera)
      .Field("thirdPersonActive", &CameraRig::thirdPersonActive)
      .Field("rotating", &CameraRig::rotating)
      .Field("zoomDistance", &CameraRig::zoomDistance)
      .Field("defaultFov", &CameraRig::defaultFov)
      .Field("zoomFov", &CameraRig::zoomFov)
      .Field("zoomSpeed", &CameraRig::zoomSpeed)
      .Field("useBob", &CameraRig::useBob)
      .Field("bobAmount", &CameraRig::bobAmount)
      .Field("bobFrequency", &CameraRig::bobFrequency);
  b.Op("LoadFarClip", &CameraRig::LoadFarClip)
      .Op("SetThirdPerson", &CameraRig::SetThirdPerson)
      .Op("ToggleCameraMode", &CameraRig::ToggleCameraMode);
  // Its LateTick places the camera before anything reads it there (the crosshair at -60, the weapons at 0).
  b.ExecutionOrder(-70);
}

LONGSHOT_REGISTER(CameraRig);

}  // namespace fps
