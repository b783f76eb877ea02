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
  if (Reloading() || ammo <= 0 || !doReload || bulletsLeft >= bulletsPerClip) return false;
  if (Now() - shootStartTime <= fireRate || FireHeld()) return false;
  sprintReloadState = true;
  StartReload();
  return true;
}

engine::Sequence WeaponBehavior::Reload() {
  fps::MovementController* walker = FPSWalkerComponent.Get();
  const bool magazine = bulletsToReload == bulletsPerClip;
  if (meleeActive || HideWeapon() || engine().time().timeSinceLevelLoad <= 2.0) co_return;
  // No reserve, or a hard sprint that may not reload
  if (ammo <= 0) co_return;
  if (walker && walker->sprintActive && (std::abs(horizontal) > 0.75f || std::abs(vertical) > 0.75f) &&
      !walker->sprintCancel && !walker->reloadWhileSprinting)
    co_return;
  // Every reload step drops the scope
  if (FPSPlayerComponent) FPSPlayerComponent->zoomed = false;
  if (magazine) {
    if (otherfx) {
      otherfx->volume = 1;
      otherfx->clip = reloadSnd;
      otherfx->Play();
    }
    const char* camReload = PistolSprintAnim                                              ? "CamReloadPistol"
                            : weaponNumber == 5 || weaponNumber == 6 || weaponNumber == 7 ? "CamReloadAK47"
                                                                                          : "CamReloadMP5";
    CameraTrigger(1, camReload);
    Trigger(WeaponAnimatorComponent.Get(), "Reload");
  }
  SetReloading(true);
  reloadStartTime = Now();
  burstState = false;
  burstShotsFired = 0;
  if (magazine || bulletsReloaded > 0) co_await engine::WaitSeconds{reloadTime};
  if (magazine) {
    SetReloading(false);
    MagazineTransfer();
  } else {
    SingleShellTransfer(Now());
  }
}

void WeaponBehavior::MagazineTransfer() {
  bulletsNeeded = bulletsPerClip - bulletsLeft;
  if (ammo < bulletsNeeded) {
    bulletsLeft += ammo;
    ammo = 0;
  } else {
    ammo -= bulletsNeeded;
    bulletsLeft = bulletsPerClip;
  }
}

void WeaponBehavior::SingleShellTransfer(float now) {
  fps::MovementController* walker = FPSWalkerComponent.Get();
  const bool prone = walker && walker->prone;
  // A step that inserts nothing would start the next step at once, for ever.
  if (bulletsToReload <= 0) {
    SetReloading(false);
    bulletsReloaded = 0;
    return;
  }
  bulletsNeeded = bulletsPerClip - bulletsLeft;
  if (bulletsNeeded < bulletsToReload) {
    if (ammo < bulletsNeeded) {
      bulletsLeft += ammo;
      ammo = 0;
    } else {
      bulletsLeft = bulletsPerClip;
      ammo -= bulletsNeeded;
      bulletsReloaded += bulletsToReload;
    }
  } else if (ammo < bulletsToReload) {
    bulletsLeft += ammo;
    ammo = 0;
  } else {
    bulletsLeft += bulletsToReload;
    ammo -= bulletsToReload;
    bulletsReloaded += bulletsToReload;
  }
  // The magazine was already full
  if (bulletsNeeded <= 0) {
    SetReloading(false);
    bulletsReloaded = 0;
    return;
  }
  // The next step; its first step runs here and may set the reloading flag again
  StartReload();
  Trigger(WeaponAnimatorComponent.Get(), "Reload");
  CameraTrigger(CameraAnimatorComponent ? CameraAnimatorComponent->speed : 1, "CamReloadSingle");
  if (bulletsToReload < bulletsNeeded && ammo > 0) {
    // More insertions follow
    if (otherfx) otherfx->clip = reloadSnd;
    if (!prone && PlayerModelAnim) PlayerModelAnim->SetTrigger("ReloadSingle");
  } else {
    // The last insertion
    if (otherfx) otherfx->clip = reloadLastSnd;
    Trigger(WeaponAnimatorComponent.Get(), "Neutral");
    if (!prone && PlayerModelAnim) {
      PlayerModelAnim->SetTrigger("ReloadLast");
      if (tpUseShotgunAnims && tpShotgunAnim) tpShotgunAnim->SetTrigger("Pump");
    }
    reloadLastStartTime = now;
    SetReloading(false);
  }
  if (otherfx) {
    const float scale = engine().time().timeScale;
    otherfx->volume = 1;
    otherfx->pitch = engine().random().Range(0.95f * scale, scale);
    if (!otherfx->clip.empty()) otherfx->PlayOneShot(otherfx->clip, 1.0f / otherfx->volume);
  }
  reloadEndTime = now;
}

void WeaponBehavior::ReloadCancel(float now) {
  const bool magazine = bulletsToReload == bulletsPerClip;
  SetReloading(false);
  StopSequence("Reload");
  if (!magazine) {
    bulletsReloaded = 0;
    reloadStartTime = reloadEndTime = reloadLastStartTime = -16;
  }
  CameraTrigger(1, "CamIdle");
  if (magazine && now > reloadStartTime + reloadTime * 0.5f && !sprintReloadState) {
    // Far enough along: the magazine goes in
    MagazineTransfer();
    sprintReloadState = true;
  } else {
    if (otherfx) otherfx->clip.clear();
    if (magazine) Trigger(WeaponAnimatorComponent.Get(), "Reload");
  }
}

}  // namespace game
