/*
 * Places the object that holds the weapon, once a frame, as a sum of separate motions. LateTick
 * fills in missing references, reads the settings of the weapon in hand into config_, picks a pose
 * and glides towards it, then adds bob, look sway, idle sway and kick-back and writes the local
 * position and rotation. The zoomPose and sprintPose chosen early also select the amounts used
 * further down, so the pose step has to stay first. Smoothed values carry over between frames and
 * advance only while time does, so a pause holds them.
 */
#include "platform/fps/ViewModelController.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/engine/Engine.h"
#include "platform/fps/CamAndWeapAnims.h"
#include "platform/fps/CameraRig.h"
#include "platform/fps/MouseLook.h"
#include "platform/fps/MovementController.h"
#include "platform/fps/PlayerController.h"
#include "platform/fps/WeaponConfigSource.h"
#include "platform/fps/WeaponInventory.h"
#include "platform/fps/WeaponPivotControl.h"

namespace fps {

namespace {

math::Vec3 Scale(const math::Vec3& a, const math::Vec3& b) {
  return {a.x * b.x, a.y * b.y, a.z * b.z};
}

}  // namespace

LONGSHOT_REGISTER(ViewModelController);

void ViewModelController::Describe(engine::TypeBuilder<ViewModelController>& b) {
  b.Field("reloading", &ViewModelController::reloading)
      .Field("climbOffset", &ViewModelController::climbOffset)
      .Field("swimming", &ViewModelController::swimming)
      .Field("reloadPosition", &ViewModelController::reloadPosition)
      .Field("strafeOffset", &ViewModelController::strafeOffset)
      .Field("positionSmoothTime", &ViewModelController::positionSmoothTime)
      .Field("bobPositionScale", &ViewModelController::bobPositionScale)
      .Field("bobAngleScale", &ViewModelController::bobAngleScale)
      .Field("lookSway", &ViewModelController::lookSway)
      .Field("maxLookSway", &ViewModelController::maxLookSway)
      .Field("zoomSwayScale", &ViewModelController::zoomSwayScale)
      .Field("swaySmoothTime", &ViewModelController::swaySmoothTime)
      .Field("sideSwayScale", &ViewModelController::sideSwayScale)
      .Field("idleSwayScale", &ViewModelController::idleSwayScale)
      .Field("idleSwayFrequency", &ViewModelController::idleSwayFrequency)
      .Field("kickBackRecoverTime", &ViewModelController::kickBackRecoverTime)
      .Field("driveZoomFov", &ViewModelController::driveZoomFov)
      .Field("restPosition", &ViewModelController::restPosition)
      .Field("restRotation", &ViewModelController::restRotation)
      .Field("targetPosition", &ViewModelController::targetPosition)
      .Field("currentPosition", &ViewModelController::currentPosition)
      .Field("bobPositionAmount", &ViewModelController::bobPositionAmount)
      .Field("bobAngleAmount", &ViewModelController::bobAngleAmount)
      .Field("swayAngles", &ViewModelController::swayAngles)
      .Field("swaySide", &ViewModelController::swaySide)
      .Field("kickBack", &ViewModelController::kickBack)
      .Field("zoomPose", &ViewModelController::zoomPose)
      .Field("sprintPose", &ViewModelController::sprintPose)
      .Field("playerController", &ViewModelController::playerController)
      .Field("movement", &ViewModelController::movement)
      .Field("mouseLook", &ViewModelController::mouseLook)
      .Field("cameraRig", &ViewModelController::cameraRig)
      .Field("inventory", &ViewModelController::inventory)
      .Field("pivot", &ViewModelController::pivot)
      .Field("camAndWeapAnims", &ViewModelController::camAndWeapAnims);
  b.ExecutionOrder(20);
}

void ViewModelController::OnCreate() {
  restPosition = transform().localPosition;
  restRotation = transform().localRotation;
  // The smoothing starts at the rest position, so the first frames do not glide in from elsewhere.
  currentPosition = targetPosition = restPosition;
  Resolve();
}

// Fills only the references that are still empty, so ones set in content are kept, and LateTick
// calls it again to pick up whatever was not there at creation. The order matters: the player
// comes first because most others are reached through it, and the rig comes before
// camAndWeapAnims, which is sought on the rig's object.
void ViewModelController::Resolve() {
  if (!playerController) playerController.Reset(gameObject().GetComponentInParent<PlayerController>());
  PlayerController* player = playerController.Get();
  engine::GameObject* playerObject = player ? &player->gameObject() : nullptr;
  if (!movement && player) movement = player->movementController;
  if (!movement && playerObject) movement.Reset(playerObject->GetComponent<MovementController>());
  if (!mouseLook && player) mouseLook = player->mouseLook;
  if (!mouseLook && playerObject) mouseLook.Reset(playerObject->GetComponent<MouseLook>());
  if (!cameraRig && player) cameraRig = player->cameraRig;
  if (!cameraRig) cameraRig.Reset(gameObject().GetComponentInParent<CameraRig>());
  if (!inventory) inventory.Reset(gameObject().GetComponent<WeaponInventory>());
  if (!inventory && player) inventory = player->weaponInventory;
  if (!pivot) pivot.Reset(gameObject().GetComponent<WeaponPivotControl>());
  if (!camAndWeapAnims && cameraRig)
    camAndWeapAnims.Reset(cameraRig->gameObject().GetComponent<CamAndWeapAnims>());
  if (!camAndWeapAnims) camAndWeapAnims.Reset(gameObject().GetComponentInParent<CamAndWeapAnims>());
  // Taken once, before UpdateZoomFov first writes the rig's zoomFov. Read any later, it would pick
  // up a weapon's value instead of the authored one.
  if (authoredZoomFov_ < 0 && cameraRig) authoredZoomFov_ = cameraRig->zoomFov;
}

void ViewModelController::LateTick() {
  Resolve();
  const WeaponSlot* slot = WeaponInventory::InHand(inventory.Get());
  WeaponConfigSource::Read(slot, config_);
  // A weapon taken in hand brings its own shot history: only its later shots kick.
  if (!haveSlot_ || slot != lastSlot_) {
    lastShot_ = config_.shootStartTime;
    lastSlot_ = slot;
    // Makes the first frame count as a change even if the slot equals lastSlot_'s starting value.
    haveSlot_ = true;
  }
  UpdateZoomFov();

  const float dt = engine().time().deltaTime;
  PlayerController* player = playerController.Get();
  MovementController* move = movement.Get();
  const WeaponFrameworkConfig& c = config_;

  // Pose.
  const bool zoomed = player && player->zoomed;
  // Reloading rules out both the zoom and the sprint pose, so the reload offset is added to the
  // plain pose.
  zoomPose = zoomed && c.canZoom && !reloading;
  sprintPose = !zoomPose && !reloading && move && move->sprintActive;
  const bool moving = move && move->moving;
  math::Vec3 pose;
  float strafeSide = c.strafeSideUnzoom;
  if (zoomPose) {
    pose = c.zoomPosition;
    strafeSide = c.strafeSideZoom;
  } else if (sprintPose) {
    pose = c.sprintPosition;
    strafeSide = c.strafeSideSprint;
  } else {
    pose = c.unzoomPosition;
    if (move && move->crouched)
      pose += math::Vec3(c.crouchXPosition, moving ? c.crouchWalkYPosition : c.crouchYPosition, 0);
    else if (moving)
      pose.y += c.walkYPosition;
  }
  if (reloading) pose += reloadPosition;
  const float inputX = move ? move->inputX : 0.0f;
  // Strafing shifts the weapon against the input: inputX 1 with a strafeSide of 0.02 and a
  // strafeOffset of 1 moves it by −0.02 along x.
  pose.x -= inputX * strafeSide * strafeOffset;
  pose.y += climbOffset;
  WeaponPivotControl* pv = pivot.Get();
  if (pv) pose += pv->animPosition;
  targetPosition = restPosition + pose;
  if (dt > 0)
    currentPosition =
        math::SmoothDamp(currentPosition, targetPosition, positionVelocity_, positionSmoothTime, dt);

  // Bob amounts of the pose.
  math::Vec3 bobPos = c.walkBobPosition;
  math::Vec3 bobAng = c.walkBobAngles;
  // The first match wins, in the same order as the pose, with walking as the fallback. Prone is
  // tested before crouched, so it decides if both are set.
  if (zoomPose) {
    bobPos = c.zoomBobPosition;
    bobAng = c.zoomBobAngles;
  } else if (sprintPose) {
    bobPos = c.sprintBobPosition;
    bobAng = c.sprintBobAngles;
  } else if (move && move->prone) {
    bobPos = c.proneBobPosition;
    bobAng = c.proneBobAngles;
  } else if (move && move->crouched) {
    bobPos = c.crouchBobPosition;
    bobAng = c.crouchBobAngles;
  }
  bobPositionAmount = Scale(bobPos, bobPositionScale);
  bobAngleAmount = Scale(bobAng, bobAngleScale);
  math::Vec3 bobOffset{0, 0, 0};
  math::Vec3 bobTurn{0, 0, 0};
  if (CamAndWeapAnims* anims = camAndWeapAnims.Get()) {
    bobOffset = Scale(anims->weapPosAnim, bobPositionAmount);
    bobTurn = Scale(anims->weapAngleAnim, bobAngleAmount);
    bobTurn.z = 0;  // the weapon rolls its own model by it
  }

  // Look sway: the weapon lags behind the view's turn.
  if (MouseLook* look = mouseLook.Get()) {
    if (dt > 0) {
      math::Vec3 want{0, 0, 0};
      if (lookSeen_) {
        // DeltaAngle takes the short way round: from 359 to 1 degrees is a turn of 2, not −358, so
        // crossing the wrap does not jerk the weapon.
        const float yawRate = math::DeltaAngle(prevYaw_, look->yaw) / dt;
        const float upRate = (look->pitch - prevPitch_) / dt;
        const float amount = zoomPose ? c.swayAmountZoomed * zoomSwayScale : c.swayAmountUnzoomed;
        // Turning right leaves the weapon behind to the left; looking up leaves it pointing lower.
        want.y = -std::clamp(yawRate * lookSway, -maxLookSway, maxLookSway) * amount;
        // The clamp comes before the weapon's amount, so the real limit is maxLookSway × amount. A
        // rate of 100 with lookSway 0.05 gives 5; with maxLookSway 4 and an amount of 0.5 the
        // target is 2.
        want.x = std::clamp(upRate * lookSway, -maxLookSway, maxLookSway) * amount;
      }
      swayAngles = math::SmoothDamp(swayAngles, want, swayVelocity_, swaySmoothTime, dt);
    }
    // Stored even when dt is 0, so a turn made during a pause is dropped instead of showing up as
    // one huge rate afterwards.
    prevYaw_ = look->yaw;
    prevPitch_ = look->pitch;
    lookSeen_ = true;
  }
  // The yaw sway as a fraction of maxLookSway, then scaled: 2 of 4 with a sideSwayScale of 3 gives
  // 1.5. It is not added to the holder's placement below.
  swaySide = maxLookSway > 0 ? swayAngles.y / maxLookSway * sideSwayScale : 0.0f;

  // Idle sway.
  if (dt > 0) idleTime_ += dt;
  // Follows the player's zoomed flag and not zoomPose, so the zoomed amount also holds during a
  // reload.
  const float idleAmount = zoomed ? c.zoomIdleSwayAmt : swimming ? c.swimIdleSwayAmt : c.idleSwayAmt;
  // Only the fraction of the current cycle is kept, so the angle stays below a full turn however
  // long the game runs. An idleTime_ of 2.5 at a frequency of 0.5 gives 1.25 cycles, so a quarter
  // turn.
  const float phase =
      static_cast<float>(std::fmod(idleTime_ * idleSwayFrequency, 1.0)) * 2.0f * std::numbers::pi_v<float>;
  // The vertical part runs twice as fast at half the size, which traces a figure eight lying on
  // its side: at a quarter turn x is 1 and y is 0, at an eighth x is about 0.71 and y is 0.5.
  const math::Vec3 idle =
      math::Vec3(std::sin(phase), 0.5f * std::sin(2 * phase), 0) * idleSwayScale * idleAmount;

  // Kick-back of a new shot.
  // Negative times are the weapon's "never fired" marks (its set-up writes one), not shots.
  if (c.shootStartTime != lastShot_) {
    // Added to what is left of earlier kicks, so quick shots build up before the recovery below
    // brings the value back to 0. Shots are noticed by a changed start time, so two within one
    // frame kick once.
    if (c.shootStartTime >= 0) kickBack += zoomPose ? c.kickBackAmtZoom : c.kickBackAmtUnzoom;
    lastShot_ = c.shootStartTime;
  }
  if (dt > 0) kickBack = math::SmoothDamp(kickBack, 0.0f, kickVelocity_, kickBackRecoverTime, dt);

  // The holder.
  math::Vec3 turn = swayAngles + bobTurn;
  if (pv) turn += pv->deadZoneAngles + math::Vec3(pv->animOffsetTarget.x, 0, 0);
  engine::Transform& t = transform();
  // Bob, idle sway and kick-back are added after the smoothing and not stored in currentPosition,
  // so they are neither delayed by it nor accumulated.
  t.localPosition = currentPosition + bobOffset + idle + math::Vec3(0, 0, kickBack);
  // The turn is applied within the authored rest rotation, and its roll is left out whatever the
  // parts above put in z.
  t.localRotation = restRotation * math::Euler(turn.x, turn.y, 0);
}

// Needs config_ to be up to date. Later choices override earlier ones: with zoomFOV 55, zoomFOVDz
// 50 and zoomFOVTp 40, dead-zone zooming in third person gives 40, and with zoomFOVTp 0 it gives
// 50.
void ViewModelController::UpdateZoomFov() {
  CameraRig* rig = cameraRig.Get();
  if (!driveZoomFov || !rig) return;
  const WeaponFrameworkConfig& c = config_;
  float fov = -1;
  if (!c.unarmed && c.canZoom) {
    fov = c.zoomFOV;
    if (pivot && pivot->deadZoneZooming) fov = c.zoomFOVDz;
    if (rig->thirdPersonActive && c.zoomFOVTp > 0) fov = c.zoomFOVTp;
  }
  // A value of 0 or less counts as not set, so an unarmed slot or a weapon that cannot zoom gives
  // the rig its authored value back.
  rig->zoomFov = fov > 0 ? fov : authoredZoomFov_;
}

}  // namespace fps
