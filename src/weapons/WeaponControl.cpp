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
  fps::MovementController* walker = FPSWalkerComponent.Get();

  if (t.timeScale > 0 && dt > 0) {
    if (walker) {
      horizontal = walker->inputX;
      vertical = walker->inputY;
    }
    // The ray of the weapon's parent (the holder turns with the camera, the weapon itself sways)
    if (mainCamTransform) {
      const engine::Transform* parent = gameObject().transform().parent();
      math::Vec3 ahead = parent ? parent->forward() : gameObject().transform().forward();
      weaponRay = render::Ray{CamPosition(), glm::normalize(ahead)};
      math::Vec3 toPoint = weaponRay.GetPoint(20) - weaponRay.origin;
      weaponLookDirection = glm::normalize(toPoint);
    }
    ThirdPersonModel();
    if (ThirdPerson()) readyTimeAmt = readyTime * 0.2f;
    if (!doReload && !nonReloadWeapon && ammo < 1 && walker) walker->hideWeapon = true;
    Shading(now);
    UpdateShotOrigin();
    for (fps::AmmoReadout* readout : {AmmoText1.Get(), AmmoText2.Get()}) {
      if (!readout) continue;
      readout->SetAmmo(bulletsLeft, ammo);
      if (meleeSwingDelay == 0 && !unarmed) readout->SetShowMagazines(doReload);
    }
    // The armed, living player: reload watch, poses, dry fire and the fire-mode switch.
    if (!unarmed && PlayerHealth() >= 1) ArmedControl(now);
    // Sprint animation
    if (!unarmed && walker) {
      bool out = canShoot || walker->hideWeapon || walker->crouched ||
                 (walker->cameraHeight < walker->standingCamHeight && walker->proneRisen) || Reloading() ||
                 walker->sprintCancel || !walker->moving;
      if (out) {
        if (sprintAnimState) {
          if (PlayerWeaponsComponent) PlayerWeaponsComponent->sprintSwitchTime = now;
          Trigger(AnimatorComponent.Get(), "SprintingReverse");
          sprintAnimState = false;
        }
      } else if (!sprintAnimState) {
        if (PlayerWeaponsComponent) PlayerWeaponsComponent->sprintSwitchTime = now;
        Trigger(AnimatorComponent.Get(), "Sprinting");
        sprintAnimState = true;
      }
    }
  }

  UpdatePitch();
  if (!(t.timeScale > 0)) return;
  ChooseMuzzleRenderer();

  // Firing input, while the player lives.
  if (!unarmed && PlayerHealth() > 0) {
    FadeMuzzleFlash(dt);
    FadeMuzzleLight(now, dt);
    // Reload input
    if (InputComponent && InputComponent->reloadPress && !Reloading() && ammo > 0 && doReload &&
        bulletsLeft < bulletsPerClip && now - shootStartTime > fireRate && !FireHeld()) {
      sprintReloadState = true;
      StartReload();
    }
    PullAndRelease(now, dt);
    GunStrike(now);
    FireDispatch(now);
    // Burst run: Fire() paces itself, so a burst is burstShots shots at the fire rate
    if (burstState && burstFire) {
      if (!canShoot || Reloading() || Switching() || now < startTime + readyTimeAmt) {
        burstState = false;
        burstShotsFired = 0;
      }
      if (burstShotsFired < burstShots) {
        engine::Log::Info("Fire 4");
        Fire();
      } else {
        burstState = false;
        burstShotsFired = 0;
      }
    }
    if (now - shootStartTime > 0.2f) shooting = false;
  }
  // A dead player lets go of a pending offhand throw.
  if (!unarmed && !(PlayerHealth() > 0) && doReleaseFire && PlayerWeaponsComponent)
    PlayerWeaponsComponent->offhandThrowActive = false;
  SmoothAimAngles();
  Flashlight();
}

void WeaponBehavior::ArmedControl(float now) {
  fps::MovementController* walker = FPSWalkerComponent.Get();
  fps::WeaponInventory* inventory = PlayerWeaponsComponent.Get();
  const bool fireHeld = FireHeld();
  const bool sprinting = walker && walker->sprintActive;
  const bool reloadWhileSprinting = walker && walker->reloadWhileSprinting;
  const bool sprintCancel = walker && walker->sprintCancel;
  const bool moving = walker && walker->moving;
  const bool prone = walker && walker->prone;

  // Whether the last step of a reload is still running.
  lastReload = now < reloadLastStartTime + reloadLastTime;

  // Reload watch
  if (doReload && !meleeActive) {
    bool cancel = (sprinting && !reloadWhileSprinting && !fireHeld && !sprintCancel && moving) ||
                  (fireHeld && bulletsToReload != bulletsPerClip && bulletsReloaded >= 2 * bulletsToReload &&
                   now > reloadEndTime + reloadTime) ||
                  HideWeapon();
    if (cancel) {
      if (Reloading()) ReloadCancel(now);
    } else if (bulletsLeft < 1) {
      if (now - shootStartTime > fireRate && (canShoot || reloadWhileSprinting) && doReload && ammo > 0 &&
          !Reloading() && !Switching() && !HideWeapon() && now > startTime + readyTimeAmt)
        StartReload();
    }
  }

  // Hide and sprint poses
  if (HideWeapon()) {
    CancelWeaponPull(false);
    hideAnimState = true;
    if (inventory) {
      inventory->pullGrenadeState = false;
      inventory->offhandThrowActive = false;
      inventory->grenadeThrown = false;
    }
    if (walker && walker->lowerGunForClimb) {
      SetClimbOffset(meleeSwingDelay == 0 ? -0.4f : -1.4f);
      canShoot = false;
      sprintState = false;
    } else {
      LeaveSprintPose(now);
    }
  } else {
    hideAnimState = false;
    SetClimbOffset(0);
    bool out = (!sprinting && !prone) || (Reloading() && !reloadWhileSprinting) ||
               (walker && walker->crouched) || (Zoomed() && meleeSwingDelay == 0) || sprintCancel ||
               (walker && !walker->grounded && walker->jumping) ||
               (walker && walker->fallingDistance > 0.75f) || (fireHeld && !prone);
    if (out) {
      LeaveSprintPose(now);
      sprintReloadState = false;
    } else if ((vertical != 0 && walker && walker->sprintForwardOnly) ||
               (walker && !walker->sprintForwardOnly && moving) || (horizontal != 0 && prone)) {
      sprintState = false;
      canShoot = false;
    } else {
      LeaveSprintPose(now);
    }
  }

  // Dry fire: one click per press
  if (!fireHeld) {
    cantFireState = true;
    waterFireState = false;
    if (now - oldTimeChecked > 2) {
      oldTime = engine().Get<audio::AudioModule>().dspTime();
      oldTimeChecked = now;
    }
  } else if (cantFireState && canShoot && bulletsLeft < 1 && doReload && ammo < 1 && !meleeIfNoAmmo &&
             OwnAnimTime() > 0.65f) {
    PlayOther(noammoSnd);
    shooting = false;
    cantFireState = false;
  }

  // Fire-mode switch: one change per press, once the weapon's own animation is far enough along
  bool modeDown = FireModeDown() || (InputComponent && InputComponent->dPadUpPress);
  if (!modeDown) {
    fireModeState = true;
  } else if (fireModeState && canShoot && !Reloading() && OwnAnimTime() > 0.65f) {
    burstState = false;
    burstShotsFired = 0;
    doReleaseFire = false;
    if (fireModeSelectable) {
      if (semiAuto) {
        fireModeState = false;
        semiAuto = false;
        muzzleFlashReduction = projectileCount < 2 ? 6.5f : 2.0f;
        PlayOther(noammoSnd);
        if (burstAndAuto && !burstFire) burstFire = true;
      } else {
        if (burstAndAuto && burstFire)
          burstFire = false;
        else
          semiAuto = true;
        fireModeState = false;
        muzzleFlashReduction = projectileCount < 2 ? 3.5f : 2.0f;
        PlayOther(noammoSnd);
      }
    }
  }

  // A pause longer than the fire interval ends the run of consecutive shots.
  if (now - shootStartTime > fireRate + 0.2f) bulletsJustFired = 0;
}

void WeaponBehavior::LeaveSprintPose(float now) {
  if (!sprintState) {
    recoveryTime = now;
    sprintState = true;
  }
  canShoot = true;
}

void WeaponBehavior::PullAndRelease(float now, float dt) {
  if (!fireOnRelease) return;
  fps::MovementController* walker = FPSWalkerComponent.Get();
  fps::WeaponInventory* inventory = PlayerWeaponsComponent.Get();
  if (!(ammo > 0 && !meleeActive && !CameraRotating() && !(inventory && inventory->displayingGrenade) &&
        !(walker && walker->holdingObject) && !HideWeapon() && !hideAnimState))
    return;
  const bool offhandThrow = inventory && inventory->offhandThrowActive;
  const bool grenadeWeapon = inventory && weaponNumber == inventory->grenadeWeapon;

  bool pulling = ((FireHeld() && !offhandThrow) || (grenadeWeapon && inventory->pullGrenadeState)) &&
                 now - shootStartTime > fireRate && now > releaseTimer + releaseTime;
  if (pulling) {
    if (fireHoldTimer < maxHoldTime) {
      fireHoldTimer += dt;
      fireHoldMult = fireHoldTimer / maxHoldTime;
    }
    if (!pullAnimState && !releaseAnimState) {
      Trigger(WeaponAnimatorComponent.Get(), "Pull");
      if (tpWeaponAnimType == 6 && PlayerModelAnim) {
        PlayerModelAnim->SetTrigger("BowPull");
        if (tpBowAnim && !(walker && walker->prone) && tpBowAnim->initialised)
          tpBowAnim->SetTrigger("BowPull");
      }
      if (doCamPullAnim1) CameraTrigger(CamPullAnim1speed, "CamMeleeSwingRight");
      if (doCamPullAnim2) CameraTrigger(CamPullAnim2speed, "CamSwitch");
      if (!pullSnd.empty()) PlayOther(pullSnd);
      pullTimer = now;
      pullAnimState = true;
      releaseAnimState = true;
      fireOnReleaseState = true;
      doReleaseFire = false;
    }
    if (inventory && inventory->pullGrenadeState && grenadeWeapon && InputComponent &&
        !InputComponent->grenadeHold)
      inventory->pullGrenadeState = false;
  } else if (fireOnReleaseState) {
    if (now > pullTimer + pullTime && now > startTime + readyTimeAmt) {
      pullAnimState = false;
      releaseTimer = now;
      if (!(doReload && Reloading())) {
        TriggerFireAnimation();
        if (tpWeaponAnimType == 7 && PlayerModelAnim) PlayerModelAnim->SetTrigger("Throw");
        if (tpBowAnim && tpBowAnim->initialised) tpBowAnim->SetTrigger("Release");
        if (doCamReleaseAnim1) CameraTrigger(CamReleaseAnim1speed, "CamMeleeSwingRight");
        if (doCamReleaseAnim2) CameraTrigger(CamReleaseAnim2speed, "CamSwitch");
      }
      fireOnReleaseState = false;
    }
  }
  if (!fireOnReleaseState && now > releaseTimer + releaseTime) {
    if (releaseAnimState) {
      if (!(doReload && Reloading())) {
        doReleaseFire = true;
        if (otherfx) otherfx->Stop();
      }
      releaseAnimState = false;
    }
    if (offhandThrow && grenadeWeapon) inventory->grenadeThrown = true;
  }
}

void WeaponBehavior::GunStrike(float now) {
  if (!offhandMeleeAttack) return;
  fps::MovementController* walker = FPSWalkerComponent.Get();
  fps::WeaponInventory* inventory = PlayerWeaponsComponent.Get();
  float pitchInput = MouseLookComponent ? MouseLookComponent->pitch : 0.0f;
  if ((walker && walker->holdingObject) || HideWeapon() || CameraRotating() ||
      !(pitchInput > -70 || allowDownwardMelee))
    return;
  const bool meleePress = InputComponent && InputComponent->meleePress;
  const bool firePress = InputComponent && InputComponent->firePress;
  bool wanted =
      meleePress || (meleeIfNoAmmo && meleeSwingDelay == 0 && ammo == 0 && bulletsLeft == 0 && firePress);
  bool proneAndMoving = walker && walker->prone && walker->moving;
  if (wanted && !meleeActive && now - shootStartTime > fireRate && now > lastMeleeTime + meleeAttackTime &&
      !(inventory && inventory->offhandThrowActive) && fireHoldMult == 0 && now > startTime + readyTimeAmt &&
      !proneAndMoving && !burstState) {
    meleeActive = true;
    lastMeleeTime = now;
    meleeBlendState = true;
    lastFireTime = 0;
    nextFireTime = 0;
    StopSequence("Reload");
    SetReloading(false);
    if (otherfx) otherfx->clip.clear();
    Fire();
  }
  if (now > lastMeleeTime + meleeAttackTime) {
    meleeActive = false;
    if (meleeBlendState && bulletsToReload != bulletsPerClip) meleeBlendState = false;
  }
}

void WeaponBehavior::FireDispatch(float /*now*/) {
  const bool triggerOn = FireHeld() || autoFire;
  const bool wanted =
      (triggerOn && !fireOnRelease && !meleeActive) || (fireOnRelease && doReleaseFire && !waterFireState);
  if (!wanted) {
    semiState = false;
    burstHold = false;
    return;
  }
  if (!semiAuto && !burstFire) {
    Fire();
  } else if (!semiAuto) {
    if (!burstState && !burstHold) {
      burstState = true;
      if (burstShotsFired < burstShots) burstHold = true;
    }
  } else if (!semiState) {
    // The latch records a shot fired for this press: a press that Fire() turned away (the fire interval,
    // the ready delay) stays open and fires once the gun can, so an auto-fire contact that begins while
    // the rifle is cycling still gets its one shot.
    const unsigned long long before = shotsScheduled_;
    Fire();
    semiState = shotsScheduled_ != before;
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
  if (!autoFireMode || !mainCamTransform) {
    autoFire = false;
    return;
  }
  auto hit = physics::Physics(engine()).Raycast(
      {.origin = CamPosition(),
       .direction = gameObject().transform().forward(),
       .maxDistance = range,
       .layerMask = physics::kAllLayers & ~physics::LayerBit(physics::kIgnoreAutoAim)});
  autoFire = hit && hit->gameObject().CompareTag("Flesh");
}

}  // namespace game
