// WeaponBehavior: the per-frame tick (control half, with the presentation steps interleaved in the order
// the shooting loop needs) and the late tick.
//
// Tick, in this order:
//   1-8  only while the time scale and the frame delta are above 0: input axes, the weapon ray, the
//        third-person model and ready time, the empty-weapon hide flag, shading and shot origin, the
//        ammunition readouts, then (armed, health ≥ 1) the reload watch, the hide and sprint poses, the
//        dry-fire click, the fire-mode switch and the consecutive-shot reset; then the sprint animation.
//   9    audio pitch follows the time scale (also while paused); the tick ends here at time scale 0.
//   10   the muzzle renderer of this view.
//   11   armed and alive: flash and light fades, the reload input, pull-and-release, the gun strike, the
//        fire dispatch (automatic, burst, semi-automatic latches) and the burst run.
//   12   a dead player's pending release clears the inventory's offhand throw.
//   13   aim-angle smoothing and the flashlight.
// LateTick: the model roll, then the auto-fire aim ray (every frame, whatever the time scale): the next
// Tick treats `autoFire` like a held trigger.
#include <cmath>

#include "platform/anim/Animator.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/fps/AmmoReadout.h"
#include "platform/fps/CameraRig.h"
#include "platform/fps/InputState.h"
#include "platform/fps/MouseLook.h"
#include "platform/fps/MovementController.h"
#include "platform/fps/PlayerController.h"
#include "platform/fps/WeaponInventory.h"
#include "platform/physics/Physics.h"
#include "weapons/WeaponBehavior.h"

namespace game {

void WeaponBehavior::Tick() {
  const engine::Time& t = engine().time();
  const float now = Now();
  const float dt = t.deltaTime;
  fps::MovementController* walker = links.FPSWalkerComponent.Get();

  if (t.timeScale > 0 && dt > 0) {
    if (walker) {
      poseState.horizontal = walker->inputX;
      poseState.vertical = walker->inputY;
    }
    // The ray of the weapon's parent (the holder turns with the camera, the weapon itself sways)
    if (links.mainCamTransform) {
      const engine::Transform* parent = gameObject().transform().parent();
      math::Vec3 ahead = parent ? parent->forward() : gameObject().transform().forward();
      poseState.weaponRay = render::Ray{CamPosition(), glm::normalize(ahead)};
      math::Vec3 toPoint = poseState.weaponRay.GetPoint(20) - poseState.weaponRay.origin;
      poseState.weaponLookDirection = glm::normalize(toPoint);
    }
    ThirdPersonModel();
    if (ThirdPerson()) readyState.SetReadyTime(reloadConfig.readyTime * 0.2f);
    if (!modeConfig.doReload && !modeConfig.nonReloadWeapon && ammoState.ammo < 1 && walker)
      walker->hideWeapon = true;
    Shading(now);
    UpdateShotOrigin();
    for (fps::AmmoReadout* readout : {links.AmmoText1.Get(), links.AmmoText2.Get()}) {
      if (!readout) continue;
      readout->SetAmmo(ammoState.bulletsLeft, ammoState.ammo);
      if (meleeConfig.meleeSwingDelay == 0 && !modeConfig.unarmed)
        readout->SetShowMagazines(modeConfig.doReload);
    }
    // The armed, living player: reload watch, poses, dry fire and the fire-mode switch.
    if (!modeConfig.unarmed && PlayerHealth() >= 1) ArmedControl(now);
    // Sprint animation
    if (!modeConfig.unarmed && walker) {
      bool out = poseState.canShoot || walker->hideWeapon || walker->crouched ||
                 (walker->cameraHeight < walker->standingCamHeight && walker->proneRisen) || Reloading() ||
                 walker->sprintCancel || !walker->moving;
      if (out) {
        if (poseState.sprintAnimState) {
          if (links.PlayerWeaponsComponent) links.PlayerWeaponsComponent->sprintSwitchTime = now;
          Trigger(links.AnimatorComponent.Get(), "SprintingReverse");
          poseState.sprintAnimState = false;
        }
      } else if (!poseState.sprintAnimState) {
        if (links.PlayerWeaponsComponent) links.PlayerWeaponsComponent->sprintSwitchTime = now;
        Trigger(links.AnimatorComponent.Get(), "Sprinting");
        poseState.sprintAnimState = true;
      }
    }
  }

  UpdatePitch();
  if (!(t.timeScale > 0)) return;
  ChooseMuzzleRenderer();

  // Firing input, while the player lives.
  if (!modeConfig.unarmed && PlayerHealth() > 0) {
    FadeMuzzleFlash(dt);
    FadeMuzzleLight(now, dt);
    // Reload input
    if (links.InputComponent && links.InputComponent->reloadPress && !Reloading() && ammoState.ammo > 0 &&
        modeConfig.doReload && ammoState.bulletsLeft < ammoConfig.bulletsPerClip &&
        now - shotState.shootStartTime > shotConfig.fireRate && !FireHeld()) {
      reloadState.SetSprintReloadState(true);
      StartReload();
    }
    PullAndRelease(now, dt);
    GunStrike(now);
    FireDispatch(now);
    // Burst run: Fire() paces itself, so a burst is burstShots shots at the fire rate
    if (modeState.burstState && modeState.burstFire) {
      if (!poseState.canShoot || Reloading() || Switching() ||
          now < readyState.startTime + readyState.readyTimeAmt) {
        modeState.EndBurst();
      }
      if (modeState.burstShotsFired < modeConfig.burstShots) {
        engine::Log::Info("Fire 4");
        Fire();
      } else {
        modeState.EndBurst();
      }
    }
    if (now - shotState.shootStartTime > 0.2f) poseState.shooting = false;
  }
  // A dead player lets go of a pending offhand throw.
  if (!modeConfig.unarmed && !(PlayerHealth() > 0) && pullState.doReleaseFire && links.PlayerWeaponsComponent)
    links.PlayerWeaponsComponent->offhandThrowActive = false;
  SmoothAimAngles();
  Flashlight();
}

void WeaponBehavior::ArmedControl(float now) {
  fps::MovementController* walker = links.FPSWalkerComponent.Get();
  fps::WeaponInventory* inventory = links.PlayerWeaponsComponent.Get();
  const bool fireHeld = FireHeld();
  const bool sprinting = walker && walker->sprintActive;
  const bool reloadWhileSprinting = walker && walker->reloadWhileSprinting;
  const bool sprintCancel = walker && walker->sprintCancel;
  const bool moving = walker && walker->moving;
  const bool prone = walker && walker->prone;

  // Whether the last step of a reload is still running.
  reloadState.WatchLastStep(now, reloadConfig.reloadLastTime);

  // Reload watch
  if (modeConfig.doReload && !meleeState.meleeActive) {
    bool cancel = (sprinting && !reloadWhileSprinting && !fireHeld && !sprintCancel && moving) ||
                  (fireHeld && ammoConfig.bulletsToReload != ammoConfig.bulletsPerClip &&
                   reloadState.bulletsReloaded >= 2 * ammoConfig.bulletsToReload &&
                   now > reloadState.reloadEndTime + reloadConfig.reloadTime) ||
                  HideWeapon();
    if (cancel) {
      if (Reloading()) ReloadCancel(now);
    } else if (ammoState.bulletsLeft < 1) {
      if (now - shotState.shootStartTime > shotConfig.fireRate &&
          (poseState.canShoot || reloadWhileSprinting) && modeConfig.doReload && ammoState.ammo > 0 &&
          !Reloading() && !Switching() && !HideWeapon() &&
          now > readyState.startTime + readyState.readyTimeAmt)
        StartReload();
    }
  }

  // Hide and sprint poses
  if (HideWeapon()) {
    CancelWeaponPull(false);
    poseState.hideAnimState = true;
    if (inventory) {
      inventory->pullGrenadeState = false;
      inventory->offhandThrowActive = false;
      inventory->grenadeThrown = false;
    }
    if (walker && walker->lowerGunForClimb) {
      SetClimbOffset(meleeConfig.meleeSwingDelay == 0 ? -0.4f : -1.4f);
      poseState.canShoot = false;
      poseState.sprintState = false;
    } else {
      LeaveSprintPose(now);
    }
  } else {
    poseState.hideAnimState = false;
    SetClimbOffset(0);
    bool out = (!sprinting && !prone) || (Reloading() && !reloadWhileSprinting) ||
               (walker && walker->crouched) || (Zoomed() && meleeConfig.meleeSwingDelay == 0) ||
               sprintCancel || (walker && !walker->grounded && walker->jumping) ||
               (walker && walker->fallingDistance > 0.75f) || (fireHeld && !prone);
    if (out) {
      LeaveSprintPose(now);
      reloadState.SetSprintReloadState(false);
    } else if ((poseState.vertical != 0 && walker && walker->sprintForwardOnly) ||
               (walker && !walker->sprintForwardOnly && moving) || (poseState.horizontal != 0 && prone)) {
      poseState.sprintState = false;
      poseState.canShoot = false;
    } else {
      LeaveSprintPose(now);
    }
  }

  // Dry fire: one click per press
  if (!fireHeld) {
    modeState.cantFireState = true;
    modeState.waterFireState = false;
    if (now - scheduleState.oldTimeChecked > 2) {
      scheduleState.SampleClock(engine().Get<audio::AudioModule>().dspTime(), now);
    }
  } else if (modeState.cantFireState && poseState.canShoot && ammoState.bulletsLeft < 1 &&
             modeConfig.doReload && ammoState.ammo < 1 && !meleeConfig.meleeIfNoAmmo &&
             OwnAnimTime() > 0.65f) {
    PlayOther(audioConfig.noammoSnd);
    poseState.shooting = false;
    modeState.cantFireState = false;
  }

  // Fire-mode switch: one change per press, once the weapon's own animation is far enough along
  bool modeDown = FireModeDown() || (links.InputComponent && links.InputComponent->dPadUpPress);
  if (!modeDown) {
    modeState.fireModeState = true;
  } else if (modeState.fireModeState && poseState.canShoot && !Reloading() && OwnAnimTime() > 0.65f) {
    modeState.EndBurst();
    pullState.doReleaseFire = false;
    if (modeConfig.fireModeSelectable) {
      if (modeState.semiAuto) {
        modeState.fireModeState = false;
        modeState.semiAuto = false;
        muzzleState.FadeAt(shotConfig.projectileCount < 2 ? 6.5f : 2.0f);
        PlayOther(audioConfig.noammoSnd);
        if (modeConfig.burstAndAuto && !modeState.burstFire) modeState.burstFire = true;
      } else {
        if (modeConfig.burstAndAuto && modeState.burstFire)
          modeState.burstFire = false;
        else
          modeState.semiAuto = true;
        modeState.fireModeState = false;
        muzzleState.FadeAt(shotConfig.projectileCount < 2 ? 3.5f : 2.0f);
        PlayOther(audioConfig.noammoSnd);
      }
    }
  }

  // A pause longer than the fire interval ends the run of consecutive shots.
  if (now - shotState.shootStartTime > shotConfig.fireRate + 0.2f) shotState.EndRun();
}

void WeaponBehavior::LeaveSprintPose(float now) {
  if (!poseState.sprintState) {
    poseState.recoveryTime = now;
    poseState.sprintState = true;
  }
  poseState.canShoot = true;
}

void WeaponBehavior::PullAndRelease(float now, float dt) {
  if (!pullConfig.fireOnRelease) return;
  fps::MovementController* walker = links.FPSWalkerComponent.Get();
  fps::WeaponInventory* inventory = links.PlayerWeaponsComponent.Get();
  if (!(ammoState.ammo > 0 && !meleeState.meleeActive && !CameraRotating() &&
        !(inventory && inventory->displayingGrenade) && !(walker && walker->holdingObject) && !HideWeapon() &&
        !poseState.hideAnimState))
    return;
  const bool offhandThrow = inventory && inventory->offhandThrowActive;
  const bool grenadeWeapon = inventory && weaponNumber == inventory->grenadeWeapon;

  bool pulling = ((FireHeld() && !offhandThrow) || (grenadeWeapon && inventory->pullGrenadeState)) &&
                 now - shotState.shootStartTime > shotConfig.fireRate &&
                 now > pullState.releaseTimer + pullConfig.releaseTime;
  if (pulling) {
    if (pullState.fireHoldTimer < pullConfig.maxHoldTime) {
      pullState.fireHoldTimer += dt;
      pullState.fireHoldMult = pullState.fireHoldTimer / pullConfig.maxHoldTime;
    }
    if (!pullState.pullAnimState && !pullState.releaseAnimState) {
      Trigger(links.WeaponAnimatorComponent.Get(), "Pull");
      if (viewConfig.tpWeaponAnimType == 6 && modelConfig.PlayerModelAnim) {
        modelConfig.PlayerModelAnim->SetTrigger("BowPull");
        if (modelConfig.tpBowAnim && !(walker && walker->prone) && modelConfig.tpBowAnim->initialised)
          modelConfig.tpBowAnim->SetTrigger("BowPull");
      }
      if (pullConfig.doCamPullAnim1) CameraTrigger(pullConfig.CamPullAnim1speed, "CamMeleeSwingRight");
      if (pullConfig.doCamPullAnim2) CameraTrigger(pullConfig.CamPullAnim2speed, "CamSwitch");
      if (!audioConfig.pullSnd.empty()) PlayOther(audioConfig.pullSnd);
      pullState.pullTimer = now;
      pullState.pullAnimState = true;
      pullState.releaseAnimState = true;
      pullState.fireOnReleaseState = true;
      pullState.doReleaseFire = false;
    }
    if (inventory && inventory->pullGrenadeState && grenadeWeapon && links.InputComponent &&
        !links.InputComponent->grenadeHold)
      inventory->pullGrenadeState = false;
  } else if (pullState.fireOnReleaseState) {
    if (now > pullState.pullTimer + pullConfig.pullTime &&
        now > readyState.startTime + readyState.readyTimeAmt) {
      pullState.pullAnimState = false;
      pullState.releaseTimer = now;
      if (!(modeConfig.doReload && Reloading())) {
        TriggerFireAnimation();
        if (viewConfig.tpWeaponAnimType == 7 && modelConfig.PlayerModelAnim)
          modelConfig.PlayerModelAnim->SetTrigger("Throw");
        if (modelConfig.tpBowAnim && modelConfig.tpBowAnim->initialised)
          modelConfig.tpBowAnim->SetTrigger("Release");
        if (pullConfig.doCamReleaseAnim1)
          CameraTrigger(pullConfig.CamReleaseAnim1speed, "CamMeleeSwingRight");
        if (pullConfig.doCamReleaseAnim2) CameraTrigger(pullConfig.CamReleaseAnim2speed, "CamSwitch");
      }
      pullState.fireOnReleaseState = false;
    }
  }
  if (!pullState.fireOnReleaseState && now > pullState.releaseTimer + pullConfig.releaseTime) {
    if (pullState.releaseAnimState) {
      if (!(modeConfig.doReload && Reloading())) {
        pullState.doReleaseFire = true;
        if (links.otherfx) links.otherfx->Stop();
      }
      pullState.releaseAnimState = false;
    }
    if (offhandThrow && grenadeWeapon) inventory->grenadeThrown = true;
  }
}

void WeaponBehavior::GunStrike(float now) {
  if (!meleeConfig.offhandMeleeAttack) return;
  fps::MovementController* walker = links.FPSWalkerComponent.Get();
  fps::WeaponInventory* inventory = links.PlayerWeaponsComponent.Get();
  float pitchInput = links.MouseLookComponent ? links.MouseLookComponent->pitch : 0.0f;
  if ((walker && walker->holdingObject) || HideWeapon() || CameraRotating() ||
      !(pitchInput > -70 || meleeConfig.allowDownwardMelee))
    return;
  const bool meleePress = links.InputComponent && links.InputComponent->meleePress;
  const bool firePress = links.InputComponent && links.InputComponent->firePress;
  bool wanted = meleePress || (meleeConfig.meleeIfNoAmmo && meleeConfig.meleeSwingDelay == 0 &&
                               ammoState.ammo == 0 && ammoState.bulletsLeft == 0 && firePress);
  bool proneAndMoving = walker && walker->prone && walker->moving;
  if (wanted && !meleeState.meleeActive && now - shotState.shootStartTime > shotConfig.fireRate &&
      now > meleeState.lastMeleeTime + meleeConfig.meleeAttackTime &&
      !(inventory && inventory->offhandThrowActive) && pullState.fireHoldMult == 0 &&
      now > readyState.startTime + readyState.readyTimeAmt && !proneAndMoving && !modeState.burstState) {
    meleeState.meleeActive = true;
    meleeState.lastMeleeTime = now;
    meleeState.meleeBlendState = true;
    scheduleState.Clear();
    StopSequence("Reload");
    SetReloading(false);
    if (links.otherfx) links.otherfx->clip.clear();
    Fire();
  }
  if (now > meleeState.lastMeleeTime + meleeConfig.meleeAttackTime) {
    meleeState.meleeActive = false;
    if (meleeState.meleeBlendState && ammoConfig.bulletsToReload != ammoConfig.bulletsPerClip)
      meleeState.meleeBlendState = false;
  }
}

void WeaponBehavior::FireDispatch(float /*now*/) {
  const bool triggerOn = FireHeld() || autoFireState.autoFire;
  const bool wanted = (triggerOn && !pullConfig.fireOnRelease && !meleeState.meleeActive) ||
                      (pullConfig.fireOnRelease && pullState.doReleaseFire && !modeState.waterFireState);
  if (!wanted) {
    modeState.semiState = false;
    modeState.burstHold = false;
    return;
  }
  if (!modeState.semiAuto && !modeState.burstFire) {
    Fire();
  } else if (!modeState.semiAuto) {
    if (!modeState.burstState && !modeState.burstHold) {
      modeState.burstState = true;
      if (modeState.burstShotsFired < modeConfig.burstShots) modeState.burstHold = true;
    }
  } else if (!modeState.semiState) {
    // The latch records a shot fired for this press: a press that Fire() turned away (the fire interval,
    // the ready delay) stays open and fires once the gun can, so an auto-fire contact that begins while
    // the rifle is cycling still gets its one shot.
    const unsigned long long before = shotsScheduled_;
    Fire();
    modeState.semiState = shotsScheduled_ != before;
  }
}

void WeaponBehavior::LateTick() {
  const engine::Time& t = engine().time();
  if (t.timeScale > 0 && t.deltaTime > 0 && t.smoothDeltaTime > 0) RollModel();
  AutoFireAim();
}

// The aim ray of the auto-fire mode: from the camera along this weapon's forward, every layer but the one
// the content keeps out of it.
void WeaponBehavior::AutoFireAim() {
  if (!autoFireState.autoFireMode || !links.mainCamTransform) {
    autoFireState.autoFire = false;
    return;
  }
  auto hit = physics::Physics(engine()).Raycast(
      {.origin = CamPosition(),
       .direction = gameObject().transform().forward(),
       .maxDistance = shotConfig.range,
       .layerMask = physics::kAllLayers & ~physics::LayerBit(physics::kIgnoreAutoAim)});
  autoFireState.autoFire = hit && hit->gameObject().CompareTag("Flesh");
}

}  // namespace game
