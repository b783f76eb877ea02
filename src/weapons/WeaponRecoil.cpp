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
  fps::MovementController* walker = links.FPSWalkerComponent.Get();
  const bool prone = walker && walker->prone;
  const bool crouched = walker && walker->crouched;
  if ((Zoomed() || prone) && meleeConfig.meleeSwingDelay == 0) {
    recoilState.kickUpAmt = recoilConfig.kickUp;
    recoilState.kickSideAmt = recoilConfig.kickSide;
    recoilState.kickRollAmt = recoilConfig.kickRoll;
  } else {
    recoilState.kickRollAmt = recoilConfig.kickRoll * 0.5f;
    const float f = crouched && (poseState.horizontal != 0 || poseState.vertical != 0) ? 2.75f : 1.75f;
    recoilState.kickUpAmt = recoilConfig.kickUp * f;
    recoilState.kickSideAmt = recoilConfig.kickSide * f;
  }
  engine::Random& random = engine().random();
  const float side = random.Range(-2 * recoilState.kickSideAmt, 2 * recoilState.kickSideAmt);
  const float up = random.Range(1.5f * recoilState.kickUpAmt, 2 * recoilState.kickUpAmt);
  // Camera kick
  if (links.mainCamTransform) {
    engine::Transform& cam = links.mainCamTransform->transform();
    const math::Vec3 angles = cam.localEulerAngles();
    recoilState.kickRotation = math::Euler(angles.x - up, angles.y - side, angles.z);
    cam.localRotation = math::Slerp(cam.localRotation, recoilState.kickRotation, 0.1f);
  }
  // View climb
  fps::MouseLook* look = links.MouseLookComponent.Get();
  if (!recoilConfig.useViewClimb || DeadZoneAiming() || !look) return;
  float growth = 1;
  if (recoilConfig.useRecoilIncrease) {
    if (shotState.bulletsJustFired > recoilConfig.shotsBeforeRecoil && !prone)
      growth = std::pow(static_cast<float>(shotState.bulletsJustFired - recoilConfig.shotsBeforeRecoil + 1),
                        1.2f / recoilConfig.viewKickIncrease);
    else
      growth = prone ? 0.5f : 1.2f;
  }
  if (recoilConfig.viewClimbUp > 0) {
    float climb = up * 0.125f * recoilConfig.viewClimbUp;
    if (recoilConfig.useRecoilIncrease) climb *= growth / 6;
    look->recoilY += climb;
  }
  if (recoilConfig.viewClimbSide > 0 || recoilConfig.viewClimbRight > 0) {
    float climb = recoilConfig.viewClimbRight + side * 0.25f * recoilConfig.viewClimbSide;
    if (recoilConfig.useRecoilIncrease) climb *= growth * 0.5f;
    look->recoilX += climb;
  }
}

void WeaponBehavior::RollModel() {
  const float now = Now();
  const float step = engine().time().smoothDeltaTime;
  const bool canBackstab = links.FPSPlayerComponent && links.FPSPlayerComponent->canBackstab;
  float target = 0;
  if (now > shotState.shootStartTime + shotConfig.fireRate) {
    if (viewConfig.zoomIsBlock && Zoomed())
      target = canBackstab ? viewConfig.backstabRoll : viewConfig.blockRoll;
    else
      target = canBackstab ? viewConfig.backstabRoll : 0;
  }
  rollState.weapRollAmt = target;
  {
    float to = rollState.weapRollAmtSmoothed +
               math::DeltaAngle(rollState.weapRollAmtSmoothed, rollState.weapRollAmt);
    rollState.weapRollAmtSmoothed =
        math::SmoothDamp(rollState.weapRollAmtSmoothed, to, rollState.rollAngleVel, 0.1f, step);
  }
  const float strafe = links.FPSWalkerComponent ? links.FPSWalkerComponent->inputX : 0.0f;
  rollState.strafeSmoothed = math::Lerp(rollState.strafeSmoothed, strafe, step * 7);
  rollState.rollRot = rollState.initialRollAngle + rollState.weapRollAmtSmoothed +
                      SwaySide() * viewConfig.rollSwayAmt + PivotAnimOffsetTarget().z -
                      rollState.strafeSmoothed * viewConfig.strafeRoll -
                      WeapAngleAnim().z * BobAngleAmountZ();
  if (!modelConfig.weaponMesh) return;
  engine::Transform& model = modelConfig.weaponMesh->transform();
  rollState.rollNeutralAngle = math::DeltaAngle(model.localEulerAngles().z, rollState.rollRot);
  if (Zoomed() && !viewConfig.zoomIsBlock)
    model.localPosition =
        math::MoveTowards(model.localPosition, modelState.weaponMeshInitalPos, step * 0.05f);
  engine::GameObject* pivotObject =
      muzzleConfig.muzzleFlash ? muzzleConfig.muzzleFlash.Get() : geometryConfig.shotOrigin.Get();
  if (!pivotObject) return;
  const math::Vec3 pivot = pivotObject->transform().position();
  const math::Quat turn = glm::angleAxis(rollState.rollNeutralAngle * math::kDegToRad, model.forward());
  const math::Vec3 position = model.position();
  model.SetRotation(glm::normalize(turn * model.rotation()));
  model.SetPosition(pivot + turn * (position - pivot));
}

}  // namespace game
