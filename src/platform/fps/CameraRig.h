#pragma once
// CameraRig: the player's main camera, on the camera object below the player (tagged "MainCamera").
//
// - Far clip: the stored view distance setting (Exports().farClip) on activation and by LoadFarClip();
//   0 (never stored) keeps the camera's authored far clip.
// - Field of view: `defaultFov`, or `zoomFov` while the PlayerController is zoomed; the camera's field of
//   view approaches the target exponentially at rate `zoomSpeed` per second and snaps within 0.05°.
// - Placement (LateTick, after the movement and the look): the eye at the MovementController's camera
//   height, plus a bob while walking on the ground (`useBob`); in third person the camera sits
//   `zoomDistance` behind the eye along its own view direction.
// Scaled time drives the zoom and the bob: both stand still while the game is paused.
//
// Content: {"type": "CameraRig", "defaultFov": 60, "zoomFov": 20, "zoomSpeed": 10, "thirdPersonActive":
// false}
#include <string_view>

#include "platform/engine/Registry.h"

namespace render {
class Camera;
}

namespace fps {

class ThirdPersonBody;

class CameraRig : public engine::Component {
 public:
  // The player (the ancestor with a PlayerController) and the weapon holder (the descendant with a
  // WeaponInventory); found at creation when not set.
  engine::Ref<engine::GameObject> playerObj;
  engine::Ref<engine::GameObject> weaponObj;
  engine::Ref<ThirdPersonBody> thirdPersonBody;
  engine::Ref<render::Camera> camera;

  bool thirdPersonActive = false;
  // The camera is being turned by something other than the look (an orbit); the weapon holds fire.
  bool rotating = false;
  // Third-person distance behind the eye.
  float zoomDistance = 3;
  float defaultFov = 60;
  float zoomFov = 20;
  float zoomSpeed = 10;
  bool useBob = true;
  float bobAmount = 0.04f;
  float bobFrequency = 1.8f;  // bob cycles per metre walked

  void LoadFarClip();
  void SetThirdPerson(bool on);
  void ToggleCameraMode() { SetThirdPerson(!thirdPersonActive); }
  // The camera's field of view now (defaultFov without a camera).
  float CurrentFov() const;

  void OnCreate() override;
  void OnActivate() override;
  void OnStart() override;
  void LateTick() override;

  static void Describe(engine::TypeBuilder<CameraRig>& b);

 private:
  float bobPhase_ = 0;
};

}  // namespace fps
