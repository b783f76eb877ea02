#pragma once
// ViewModelController: places the first-person weapon. It sits on the weapon holder (the object under the
// main camera that carries the weapons, next to the WeaponInventory) and is the only writer of the
// holder's local position and rotation; the weapon component owns its own node and its model below.
//
// It also keeps state the weapon shares with the rest of the framework:
// - `reloading`: the weapon's reloading flag (the weapon sets and clears it; the view model lowers the
//   weapon and keeps it out of the sights while it holds);
// - `climbOffset`: metres the weapon is lowered by (the weapon sets −0.4 or −1.4 while the player
//   climbs, 0 otherwise);
// - `swaySide` and `bobAngleAmount`, which the weapon's roll reads (swaySide × its rollSwayAmt, and the
//   z of CamAndWeapAnims' weapAngleAnim × bobAngleAmount.z).
//
// Each LateTick (execution order 20, after the weapons and CamAndWeapAnims), with the configuration of the
// weapon in hand (WeaponConfigSource; defaults for a bare slot), on scaled time (all of it holds while
// paused):
// 1. Pose. Zoomed (the PlayerController's flag, the weapon can zoom, not reloading): zoomPosition.
//    Sprinting (the MovementController sprints, not zoomed, not reloading): sprintPosition. Otherwise
//    unzoomPosition, plus (crouchXPosition, crouchYPosition or, moving, crouchWalkYPosition) when crouched
//    or (0, walkYPosition) when walking. Reloading adds `reloadPosition`. Then the strafe lean
//    (−input x × strafeSide… of the pose × `strafeOffset` metres sideways), the climb offset (down) and
//    the pivot's animPosition. `targetPosition` = rest position + all of that; `currentPosition` follows it
//    by critically damped smoothing over `positionSmoothTime`.
// 2. Bob. The pose's bob multipliers (zoom, sprint, prone, crouch or walk) times `bobPositionScale` and
//    `bobAngleScale` give `bobPositionAmount` and `bobAngleAmount`; the holder moves by CamAndWeapAnims'
//    weapPosAnim × bobPositionAmount and turns by the x and y of weapAngleAnim × bobAngleAmount (the z is
//    the weapon's to apply).
// 3. Look sway. The view's turn rate (degrees per second) × `lookSway`, limited to `maxLookSway`, against
//    the turn and times swayAmountUnzoomed (swayAmountZoomed × `zoomSwayScale` when zoomed), is the lag
//    `swayAngles` (x pitch, y yaw) follows over `swaySmoothTime`; `swaySide` = swayAngles.y ÷ maxLookSway ×
//    `sideSwayScale`.
// 4. Idle sway: a slow breathing drift of `idleSwayScale` metres × idleSwayAmt (zoomIdleSwayAmt zoomed,
//    swimIdleSwayAmt while `swimming`).
// 5. Kick-back: each new shot of the weapon (its shootStartTime changed) pushes the model back by
//    kickBackAmtZoom or kickBackAmtUnzoom (z; negative times are no shots); it recovers over
//    `kickBackRecoverTime`.
// 6. The holder: local position = currentPosition + bob + idle sway + kick-back; local rotation = rest
//    rotation × Euler(pivot dead-zone angles + pivot animOffsetTarget.x + sway + bob angles).
// 7. Scope: with `driveZoomFov`, the CameraRig's zoomFov = the weapon's zoomFOV (zoomFOVDz while the
//    pivot's dead-zone zooming option is on, zoomFOVTp in third person when above 0); a bare slot or a
//    weapon that cannot zoom gives the rig back the zoomFov it had at creation.
//
// Content: {"type": "ViewModelController", "positionSmoothTime": 0.1, "bobPositionScale": [0.006, 0.008, 0]}
#include "platform/engine/Registry.h"
#include "platform/fps/WeaponFrameworkConfig.h"
#include "platform/math/Math.h"

namespace fps {

class CamAndWeapAnims;
class CameraRig;
class MouseLook;
class MovementController;
class PlayerController;
class WeaponInventory;
class WeaponPivotControl;
class WeaponSlot;

class ViewModelController : public engine::Component {
 public:
  // --- state shared with the weapon ----------------------------------------------------------------------
  bool reloading = false;
  float climbOffset = 0;
  // The player swims (no swimming movement yet; whoever knows sets it): the idle sway uses the swim amount.
  bool swimming = false;

  // --- configuration ---------------------------------------------------------------------------------------
  math::Vec3 reloadPosition{0, -0.012f, 0};
  float strafeOffset = 0.01f;
  float positionSmoothTime = 0.1f;
  math::Vec3 bobPositionScale{0.006f, 0.008f, 0};  // metres at bob multiplier 1
  math::Vec3 bobAngleScale{1.0f, 1.5f, 1.5f};      // degrees at bob multiplier 1
  float lookSway = 0.02f;                          // degrees of lag per degree per second of turn
  float maxLookSway = 4;
  float zoomSwayScale = 0.25f;
  float swaySmoothTime = 0.08f;
  float sideSwayScale = 0.1f;
  float idleSwayScale = 0.0015f;
  float idleSwayFrequency = 0.25f;  // breaths per second
  float kickBackRecoverTime = 0.08f;
  bool driveZoomFov = true;

  // --- reports (written every LateTick)
  // ----------------------------------------------------------------------
  math::Vec3 restPosition{0, 0, 0};  // the holder's local placement at creation
  math::Quat restRotation{1, 0, 0, 0};
  math::Vec3 targetPosition{0, 0, 0};
  math::Vec3 currentPosition{0, 0, 0};
  math::Vec3 bobPositionAmount{0, 0, 0};
  math::Vec3 bobAngleAmount{0, 0, 0};
  math::Vec3 swayAngles{0, 0, 0};  // x pitch (down positive), y yaw (right positive), degrees
  float swaySide = 0;
  float kickBack = 0;
  bool zoomPose = false;
  bool sprintPose = false;

  // --- references (found through the player when not set) -------------------------------------------------
  engine::Ref<PlayerController> playerController;
  engine::Ref<MovementController> movement;
  engine::Ref<MouseLook> mouseLook;
  engine::Ref<CameraRig> cameraRig;
  engine::Ref<WeaponInventory> inventory;
  engine::Ref<WeaponPivotControl> pivot;
  engine::Ref<CamAndWeapAnims> camAndWeapAnims;

  // The configuration of the weapon in hand as this component read it last.
  const WeaponFrameworkConfig& config() const { return config_; }

  void OnCreate() override;
  void LateTick() override;

  static void Describe(engine::TypeBuilder<ViewModelController>& b);

 private:
  void Resolve();
  void UpdateZoomFov();

  WeaponFrameworkConfig config_;
  const WeaponSlot* lastSlot_ = nullptr;
  bool haveSlot_ = false;
  float lastShot_ = 0;
  math::Vec3 positionVelocity_{0, 0, 0};
  math::Vec3 swayVelocity_{0, 0, 0};
  float kickVelocity_ = 0;
  float prevYaw_ = 0;
  float prevPitch_ = 0;
  bool lookSeen_ = false;
  double idleTime_ = 0;
  float authoredZoomFov_ = -1;
};

}  // namespace fps
