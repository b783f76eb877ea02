// WeaponBehavior: the view kick of each gun shot and the late tick's roll of the first-person model.
//
// WeaponKick (first-person view only): zoomed or prone, a gun kicks by the configured amounts; otherwise up
// and side are 1.75 times larger (2.75 crouched and moving) and the roll amount half. The camera turns a
// tenth of the way toward the kicked rotation at once; MouseLook takes over from its next tick. With
// useViewClimb (and no dead-zone aiming) the kick also adds to MouseLook's recoil offsets, which it
// recovers over time; with useRecoilIncrease the climb grows with consecutive shots. The kick runs inside
// the shot pass, before Fire() counts the shot: the k-th consecutive shot sees bulletsJustFired = k − 1.
//
// Roll (only while the time scale, the frame delta and the smoothed delta are above 0): a block or backstab
// tilt once fireRate has passed since the last shot, against strafing, with the view model's sway and the
// animated offsets; the model is turned about its own forward axis around the muzzle by the whole
// remaining difference each frame (the smoothing is in the roll amounts), and eased back to its rest
// position while zoomed. Without a muzzle flash or shot origin the model is not turned.
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/fps/MouseLook.h"
#include "platform/fps/MovementController.h"
#include "platform/fps/PlayerController.h"
#include "weapons/WeaponBehavior.h"

namespace game {

void WeaponBehavior::WeaponKick() {
  if (ThirdPerson()) return;
  fps::MovementController* walker = FPSWalkerComponent.Get();
  const bool prone = walker && walker->prone;
  const bool crouched = walker && walker->crouched;
  if ((Zoomed() || prone) && meleeSwingDelay == 0) {
    kickUpAmt = kickUp;
    kickSideAmt = kickSide;
    kickRollAmt = kickRoll;
  } else {
    kickRollAmt = kickRoll * 0.5f;
    const float f = crouched && (horizontal != 0 || vertical != 0) ? 2.75f : 1.75f;
    kickUpAmt = kickUp * f;
    kickSideAmt = kickSide * f;
  }
  engine::Random& random = engine().random();
  const float side = random.Range(-2 * kickSideAmt, 2 * kickSideAmt);
  const float up = random.Range(1.5f * kickUpAmt, 2 * kickUpAmt);
  // Camera kick
  if (mainCamTransform) {
    engine::Transform& cam = mainCamTransform->transform();
    const math::Vec3 angles = cam.localEulerAngles();
    kickRotation = math::Euler(angles.x - up, angles.y - side, angles.z);
    cam.localRotation = math::Slerp(cam.localRotation, kickRotation, 0.1f);
  }
  // View climb
  fps::MouseLook* look = MouseLookComponent.Get();
  if (!useViewClimb || DeadZoneAiming() || !look) return;
  float growth = 1;
  if (useRecoilIncrease) {
    if (bulletsJustFired > shotsBeforeRecoil && !prone)
      growth =
          std::pow(static_cast<float>(bulletsJustFired - shotsBeforeRecoil + 1), 1.2f / viewKickIncrease);
    else
      growth = prone ? 0.5f : 1.2f;
  }
  if (viewClimbUp > 0) {
    float climb = up * 0.125f * viewClimbUp;
    if (useRecoilIncrease) climb *= growth / 6;
    look->recoilY += climb;
  }
  if (viewClimbSide > 0 || viewClimbRight > 0) {
    float climb = viewClimbRight + side * 0.25f * viewClimbSide;
    if (useRecoilIncrease) climb *= growth * 0.5f;
    look->recoilX += climb;
  }
}

void WeaponBehavior::RollModel() {
  const float now = Now();
  const float step = engine().time().smoothDeltaTime;
  const bool canBackstab = FPSPlayerComponent && FPSPlayerComponent->canBackstab;
  float target = 0;
  if (now > shootStartTime + fireRate) {
    if (zoomIsBlock && Zoomed())
      target = canBackstab ? backstabRoll : blockRoll;
    else
      target = canBackstab ? backstabRoll : 0;
  }
  weapRollAmt = target;
  {
    float to = weapRollAmtSmoothed + math::DeltaAngle(weapRollAmtSmoothed, weapRollAmt);
    weapRollAmtSmoothed = math::SmoothDamp(weapRollAmtSmoothed, to, rollAngleVel, 0.1f, step);
  }
  const float strafe = FPSWalkerComponent ? FPSWalkerComponent->inputX : 0.0f;
  strafeSmoothed = math::Lerp(strafeSmoothed, strafe, step * 7);
  rollRot = initialRollAngle + weapRollAmtSmoothed + SwaySide() * rollSwayAmt + PivotAnimOffsetTarget().z -
            strafeSmoothed * strafeRoll - WeapAngleAnim().z * BobAngleAmountZ();
  if (!weaponMesh) return;
  engine::Transform& model = weaponMesh->transform();
  rollNeutralAngle = math::DeltaAngle(model.localEulerAngles().z, rollRot);
  if (Zoomed() && !zoomIsBlock)
    model.localPosition = math::MoveTowards(model.localPosition, weaponMeshInitalPos, step * 0.05f);
  engine::GameObject* pivotObject = muzzleFlash ? muzzleFlash.Get() : shotOrigin.Get();
  if (!pivotObject) return;
  const math::Vec3 pivot = pivotObject->transform().position();
  const math::Quat turn = glm::angleAxis(rollNeutralAngle * math::kDegToRad, model.forward());
  const math::Vec3 position = model.position();
  model.SetRotation(glm::normalize(turn * model.rotation()));
  model.SetPosition(pivot + turn * (position - pivot));
}

}  // namespace game
