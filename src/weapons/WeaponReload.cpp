// WeaponBehavior: reloads.
//
// A magazine reload (bulletsToReload = bulletsPerClip) plays one reload and moves the whole missing amount
// from the reserve after reloadTime. A single-shell reload inserts bulletsToReload cartridges per step: the
// first step inserts at once, each later one after reloadTime, and every insertion starts the next Reload
// sequence before it goes on — that sequence's first step runs inside the start (it sets the reloading
// flag, or ends at once for lack of reserve), so the last insertion can clear the flag it has just set.
// The trailing sequence after the last insertion waits reloadTime, finds the magazine full and ends.
//
// The reload cancel (sprinting, the weapon hidden, fire held during a single-shell reload that may be
// interrupted): clears the flag and stops every Reload; a magazine reload past half its time completes at
// once unless sprintReloadState is set (the reload input and CheckForReload set it; every tick out of the
// sprint pose clears it, which includes the ticks of a running reload).
#include <cmath>

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/fps/MovementController.h"
#include "platform/fps/PlayerController.h"
#include "weapons/WeaponBehavior.h"

namespace game {

bool WeaponBehavior::CheckForReload() {
  if (Reloading() || ammoState.ammo <= 0 || !modeConfig.doReload ||
      ammoState.bulletsLeft >= ammoConfig.bulletsPerClip)
    return false;
  if (Now() - shotState.shootStartTime <= shotConfig.fireRate || FireHeld()) return false;
  reloadState.sprintReloadState = true;
  StartReload();
  return true;
}

engine::Sequence WeaponBehavior::Reload() {
  fps::MovementController* walker = links.FPSWalkerComponent.Get();
  const bool magazine = ammoConfig.bulletsToReload == ammoConfig.bulletsPerClip;
  if (meleeState.meleeActive || HideWeapon() || engine().time().timeSinceLevelLoad <= 2.0) co_return;
  // No reserve, or a hard sprint that may not reload
  if (ammoState.ammo <= 0) co_return;
  if (walker && walker->sprintActive &&
      (std::abs(poseState.horizontal) > 0.75f || std::abs(poseState.vertical) > 0.75f) &&
      !walker->sprintCancel && !walker->reloadWhileSprinting)
    co_return;
  // Every reload step drops the scope
  if (links.FPSPlayerComponent) links.FPSPlayerComponent->zoomed = false;
  if (magazine) {
    if (links.otherfx) {
      links.otherfx->volume = 1;
      links.otherfx->clip = audioConfig.reloadSnd;
      links.otherfx->Play();
    }
    const char* camReload = viewConfig.PistolSprintAnim                                   ? "CamReloadPistol"
                            : weaponNumber == 5 || weaponNumber == 6 || weaponNumber == 7 ? "CamReloadAK47"
                                                                                          : "CamReloadMP5";
    CameraTrigger(1, camReload);
    Trigger(links.WeaponAnimatorComponent.Get(), "Reload");
  }
  SetReloading(true);
  reloadState.reloadStartTime = Now();
  modeState.EndBurst();
  if (magazine || reloadState.bulletsReloaded > 0) co_await engine::WaitSeconds{reloadConfig.reloadTime};
  if (magazine) {
    SetReloading(false);
    MagazineTransfer();
  } else {
    SingleShellTransfer(Now());
  }
}

void WeaponBehavior::MagazineTransfer() {
  reloadState.bulletsNeeded = ammoConfig.bulletsPerClip - ammoState.bulletsLeft;
  if (ammoState.ammo < reloadState.bulletsNeeded) {
    ammoState.bulletsLeft += ammoState.ammo;
    ammoState.ammo = 0;
  } else {
    ammoState.ammo -= reloadState.bulletsNeeded;
    ammoState.bulletsLeft = ammoConfig.bulletsPerClip;
  }
}

void WeaponBehavior::SingleShellTransfer(float now) {
  fps::MovementController* walker = links.FPSWalkerComponent.Get();
  const bool prone = walker && walker->prone;
  // A step that inserts nothing would start the next step at once, for ever.
  if (ammoConfig.bulletsToReload <= 0) {
    SetReloading(false);
    reloadState.bulletsReloaded = 0;
    return;
  }
  reloadState.bulletsNeeded = ammoConfig.bulletsPerClip - ammoState.bulletsLeft;
  if (reloadState.bulletsNeeded < ammoConfig.bulletsToReload) {
    if (ammoState.ammo < reloadState.bulletsNeeded) {
      ammoState.bulletsLeft += ammoState.ammo;
      ammoState.ammo = 0;
    } else {
      ammoState.bulletsLeft = ammoConfig.bulletsPerClip;
      ammoState.ammo -= reloadState.bulletsNeeded;
      reloadState.bulletsReloaded += ammoConfig.bulletsToReload;
    }
  } else if (ammoState.ammo < ammoConfig.bulletsToReload) {
    ammoState.bulletsLeft += ammoState.ammo;
    ammoState.ammo = 0;
  } else {
    ammoState.bulletsLeft += ammoConfig.bulletsToReload;
    ammoState.ammo -= ammoConfig.bulletsToReload;
    reloadState.bulletsReloaded += ammoConfig.bulletsToReload;
  }
  // The magazine was already full
  if (reloadState.bulletsNeeded <= 0) {
    SetReloading(false);
    reloadState.bulletsReloaded = 0;
    return;
  }
  // The next step; its first step runs here and may set the reloading flag again
  StartReload();
  Trigger(links.WeaponAnimatorComponent.Get(), "Reload");
  CameraTrigger(links.CameraAnimatorComponent ? links.CameraAnimatorComponent->speed : 1, "CamReloadSingle");
  if (ammoConfig.bulletsToReload < reloadState.bulletsNeeded && ammoState.ammo > 0) {
    // More insertions follow
    if (links.otherfx) links.otherfx->clip = audioConfig.reloadSnd;
    if (!prone && modelConfig.PlayerModelAnim) modelConfig.PlayerModelAnim->SetTrigger("ReloadSingle");
  } else {
    // The last insertion
    if (links.otherfx) links.otherfx->clip = audioConfig.reloadLastSnd;
    Trigger(links.WeaponAnimatorComponent.Get(), "Neutral");
    if (!prone && modelConfig.PlayerModelAnim) {
      modelConfig.PlayerModelAnim->SetTrigger("ReloadLast");
      if (viewConfig.tpUseShotgunAnims && modelConfig.tpShotgunAnim)
        modelConfig.tpShotgunAnim->SetTrigger("Pump");
    }
    reloadState.reloadLastStartTime = now;
    SetReloading(false);
  }
  if (links.otherfx) {
    const float scale = engine().time().timeScale;
    links.otherfx->volume = 1;
    links.otherfx->pitch = engine().random().Range(0.95f * scale, scale);
    if (!links.otherfx->clip.empty())
      links.otherfx->PlayOneShot(links.otherfx->clip, 1.0f / links.otherfx->volume);
  }
  reloadState.reloadEndTime = now;
}

void WeaponBehavior::ReloadCancel(float now) {
  const bool magazine = ammoConfig.bulletsToReload == ammoConfig.bulletsPerClip;
  SetReloading(false);
  StopSequence("Reload");
  if (!magazine) {
    reloadState.bulletsReloaded = 0;
    reloadState.reloadStartTime = reloadState.reloadEndTime = reloadState.reloadLastStartTime = -16;
  }
  CameraTrigger(1, "CamIdle");
  if (magazine && now > reloadState.reloadStartTime + reloadConfig.reloadTime * 0.5f &&
      !reloadState.sprintReloadState) {
    // Far enough along: the magazine goes in
    MagazineTransfer();
    reloadState.sprintReloadState = true;
  } else {
    if (links.otherfx) links.otherfx->clip.clear();
    if (magazine) Trigger(links.WeaponAnimatorComponent.Get(), "Reload");
  }
}

}  // namespace game
