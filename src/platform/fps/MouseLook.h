#pragma once
// MouseLook: turns the player from the look input: yaw on the player's root object (the body), pitch on
// the camera object. One per player; the settings sliders find the first active one.
//
// Sensitivity: degrees per count = sensitivity × `degreesPerCount`, times the CameraRig's field of view
// ÷ its default field of view (a scope slows the view as much as it magnifies). `sensitivity` is the
// stored setting (Exports().sensitivity), read on activation and by LoadSensitivity(); 0 (never stored,
// or a value that would freeze the view) keeps the authored value.
//
// Each Tick (execution order -40): yaw += look x, pitch += look y (up positive, degrees), pitch held
// within [minimumY, maximumY]. Recoil: `recoilX` (degrees right) and `recoilY` (degrees up) are added on
// top of yaw and pitch (the sum kept within the pitch limits) and decay toward 0 at
// `recoilRecoverySpeed` per second (exponentially); the weapon adds its kicks to them. The body's
// rotation and the camera's local rotation are written every frame, so a kick the weapon writes to the
// camera's rotation lasts until the next Tick.
//
// Content: {"type": "MouseLook", "sensitivity": 2.5, "minimumY": -80, "maximumY": 80, "cameraObj":
// "Player/Camera"}
#include <string_view>

#include "platform/engine/Registry.h"

namespace fps {

class MouseLook : public engine::Component {
 public:
  float sensitivity = 2.5f;
  float degreesPerCount = 0.1f;
  float minimumY = -80;
  float maximumY = 80;
  // Current view angles in degrees (pitch up positive), without recoil.
  float yaw = 0;
  float pitch = 0;
  // This frame's look input (counts).
  float lookX = 0;
  float lookY = 0;
  float recoilX = 0;
  float recoilY = 0;
  float recoilRecoverySpeed = 6;
  // Free aiming inside a dead zone of the screen (the weapon skips its view climb while set).
  bool deadZoneAiming = false;
  // The object pitched; defaults to the child carrying the CameraRig (or a render::Camera).
  engine::Ref<engine::GameObject> cameraObj;

  void LoadSensitivity();
  void AddRecoil(float x, float y);
  // Points the view; pitch is clamped.
  void SetAngles(float newYaw, float newPitch);

  void OnCreate() override;
  void OnActivate() override;
  void OnStart() override;
  void Tick() override;

  static void Describe(engine::TypeBuilder<MouseLook>& b);

 private:
  void Apply();
};

}  // namespace fps
