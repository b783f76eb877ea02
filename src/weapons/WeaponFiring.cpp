// WeaponBehavior: Fire(), the shot schedule on the audio clock, the shot pass (FireOneShot) and the spread.
//
// The schedule keeps shots evenly spaced on the audio clock: each accepted shot is booked at nextFireTime
// and the next one a full fireRate later; a shot may be accepted up to schedulingTime (0.1 s) before its
// booking and never sooner than 0.8 × fireRate after the previous one; after a gap longer than
// firingPauseMinimumTime (fireRate once selected) it restarts from the current time. A weapon firing at
// 0.3 s a shot or slower, or a clock that has stood still since it was last sampled, paces on game time
// instead (the schedule is reset once when that happens).
#include <cmath>

#include "level/LevelStats.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/fps/CameraRig.h"
#include "platform/fps/MovementController.h"
#include "platform/fps/NoiseEvents.h"
#include "platform/fps/PlayerController.h"
#include "platform/fps/PooledSpawner.h"
#include "platform/fps/WeaponInventory.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "weapons/WeaponBehavior.h"

namespace game {

void WeaponBehavior::Fire() {
  const float now = Now();
  const float timeScale = engine().time().timeScale;
  // Ammunition and the semi-automatic latch
  if (!meleeState.meleeActive) {
    if ((ammoState.bulletsLeft <= 0 && modeConfig.doReload) ||
        (!modeConfig.doReload && ammoState.ammo <= 0) || (modeState.semiAuto && modeState.semiState))
      return;
  }
  if (CameraRotating() || (muzzleConfig.disableFiring && ThirdPerson())) return;
  // Under water: one dry click per press
  if (UnderWater() && !meleeState.meleeActive && (!modeConfig.fireableUnderwater || GunLoweredForSwim())) {
    if (modeState.cantFireState) {
      PlayOther(audioConfig.noammoSnd);
      modeState.ClickedUnderWater();
    }
    return;
  }
  // Reload gate
  if (!meleeState.meleeActive && (modeConfig.doReload || ammoState.ammo <= 0)) {
    if (ammoConfig.bulletsToReload == ammoConfig.bulletsPerClip) {
      if (Reloading()) return;
    } else if (Reloading()) {
      if (!(ammoState.bulletsLeft >= 2 * ammoConfig.bulletsToReload &&
            now > reloadState.reloadEndTime + reloadConfig.reloadTime))
        return;
    } else if (ammoState.bulletsLeft <= 0) {
      return;
    }
  }
  // Permission
  if (!((poseState.canShoot && !Switching()) || pullState.doReleaseFire || meleeState.meleeActive)) return;
  // Recovery from the sprint pose (first-person view only)
  if (now <= poseState.recoveryTime + readyState.recoveryTimeAmt && !ThirdPerson() &&
      !pullState.doReleaseFire && !meleeState.meleeActive)
    return;
  // Ready delay
  if (!(now > readyState.startTime + readyState.readyTimeAmt)) return;
  // Clock choice
  const double clock = engine().Get<audio::AudioModule>().dspTime();
  if (clock != scheduleState.oldTime && shotConfig.fireRate < 0.3f) {
    scheduleState.time = clock;
    scheduleState.audioDisabled = false;
  } else {
    scheduleState.time = now;
    if (!scheduleState.audioDisabled) {
      scheduleState.lastFireTime = 0;
      scheduleState.nextFireTime = 0;
      scheduleState.audioDisabled = true;
    }
  }
  // Rate
  if (scheduleState.time < scheduleState.lastFireTime + shotConfig.fireRate * 0.8) return;
  // Restart the schedule after a pause
  if (scheduleState.time > scheduleState.lastFireTime + scheduleState.firingPauseMinimumTime)
    scheduleState.nextFireTime = scheduleState.time;
  // Slow motion
  if (timeScale < 1 && now < shotState.shootStartTime + shotConfig.fireRate) return;
  // The look-ahead
  if (!(scheduleState.time > scheduleState.nextFireTime - audioConfig.schedulingTime)) return;

  // Each shot varies its pitch a little.
  scheduleState.firePitch = engine().random().Range(0.96f, 1.0f);
  // Sound
  if (meleeState.meleeActive) {
    if (links.firefx && !audioConfig.meleeSnd.empty())
      links.firefx->PlayOneShot(audioConfig.meleeSnd, audioConfig.fireVol);
    shotState.silentShots = true;
  } else {
    if (timeScale != 1) {
      if (links.firefx && !audioConfig.fireSnd.empty())
        links.firefx->PlayOneShot(audioConfig.fireSnd, audioConfig.fireVol);
    } else {
      PlayerAltAutoFireSources(scheduleState.nextFireTime);
    }
    shotState.silentShots = shotState.initialSilentShots;
  }
  // Book the shot and the next one.
  scheduleState.lastFireTime = scheduleState.nextFireTime;
  scheduleState.nextFireTime += shotConfig.fireRate;
  ++shotsScheduled_;
  // A shot interrupts a shell-by-shell reload: its count starts over.
  if (ammoConfig.bulletsToReload != ammoConfig.bulletsPerClip) reloadState.Interrupt();
  // The shot pass runs its animations, kick, cartridge and casts before this continues
  StopSequence("FireOneShot");
  StartSequence("FireOneShot", FireOneShot());
  StopSequence("Reload");
  SetReloading(false);
  if (links.otherfx) links.otherfx->clip.clear();
  // A gun shot shows its flash and ejects its shell.
  const bool gunShot = meleeConfig.meleeSwingDelay == 0 && !meleeState.meleeActive;
  if (gunShot) {
    ++shotState.bulletsJustFired;
    StartSequence("MuzzFlash", MuzzFlash());
    if (shellConfig.spawnShell) StartSequence("SpawnShell", SpawnShell());
  }
  // Nothing is heard or counted as fired while the player carries an object.
  if (links.FPSWalkerComponent && links.FPSWalkerComponent->holdingObject) return;
  shotState.shootStartTime = now;
  poseState.NoteShot();
  if (gunShot && LevelStats::instance) LevelStats::instance->RecordShot();
  pullState.ConsumeRelease();
  if (gunShot && !shotState.silentShots && links.mainCamTransform)
    fps::NoiseEvents::ReportShot(engine(), CamPosition(), shotConfig.shotHearingRadius);
}

// Two sources alternate so that a booked shot never cuts off the one before it.
void WeaponBehavior::PlayerAltAutoFireSources(double playTime) {
  if (links.firefx) links.firefx->clip = audioConfig.fireSnd;
  if (links.autoFireAsource2) links.autoFireAsource2->clip = audioConfig.fireSnd;
  audio::AudioSource* source =
      scheduleState.curAutofireAsource ? links.autoFireAsource1.Get() : links.autoFireAsource2.Get();
  if (source) {
    source->volume = audioConfig.fireVol;
    source->PlayScheduled(playTime);
  }
  scheduleState.curAutofireAsource = !scheduleState.curAutofireAsource;
}

// The shot pass. Stopping it by name (a new shot) abandons a pass still waiting: a melee hit belongs to
// the last swing started.
engine::Sequence WeaponBehavior::FireOneShot() {
  const bool strike = meleeState.meleeActive;
  if (strike && links.FPSWalkerComponent && links.FPSWalkerComponent->sprintActive)
    co_await engine::WaitSeconds{0.15f};
  hitState.BeginPass();
  if (meleeConfig.meleeSwingDelay != 0 || strike) {
    // Melee weapon or strike
    const bool canBackstab = links.FPSPlayerComponent && links.FPSPlayerComponent->canBackstab;
    if ((!shotState.swingSide && !canBackstab) || strike) {
      CameraTrigger(1.6f, "CamMeleeSwingLeft");
      if (strike) {
        Trigger(links.WeaponAnimatorComponent.Get(), "Melee");
        Trigger(modelConfig.PlayerModelAnim.Get(), "OffhandMelee");
      } else {
        Trigger(links.WeaponAnimatorComponent.Get(), "MeleeSwingLeft");
        Trigger(modelConfig.PlayerModelAnim.Get(), "SwingLeft");
        shotState.swingSide = true;
      }
    } else {
      CameraTrigger(1.7f, "CamMeleeSwingRight");
      Trigger(links.WeaponAnimatorComponent.Get(), "MeleeSwingRight");
      Trigger(modelConfig.PlayerModelAnim.Get(), "SwingRight");
      shotState.swingSide = false;
    }
    const float wait = strike          ? meleeConfig.offhandMeleeDelay
                       : ThirdPerson() ? meleeConfig.tpMeleeSwingDelay
                                       : meleeConfig.meleeSwingDelay;
    co_await engine::WaitSeconds{wait};
  } else {
    // Gun
    if (pullConfig.useWeaponKick) {
      WeaponKick();
      TriggerFireAnimation();
    }
    ammoState.Spend(modeConfig.doReload);
    modeState.CountBurstShot();
    Trigger(modelConfig.PlayerModelAnim.Get(), "Fire");
    if (viewConfig.tpUseShotgunAnims && modelConfig.tpShotgunAnim && modelConfig.tpShotgunAnim->initialised)
      modelConfig.tpShotgunAnim->SetTrigger("Pump");
    if (modelConfig.tpPistolAnim && modelConfig.tpPistolAnim->initialised)
      modelConfig.tpPistolAnim->SetTrigger("Fire");
  }
  Casts(strike);
}

void WeaponBehavior::Casts(bool strike) {
  if (!links.mainCamTransform || !links.playerObj) return;
  const int pellets = strike ? 1 : shotConfig.projectileCount;
  for (int i = 0; i < pellets; ++i) {
    // The aim point the pellet heads for, seen from the shooter
    shotState.direction = SprayDirection();
    const engine::Transform& body = links.playerObj->transform();
    const math::Vec3 camPos = CamPosition();
    const math::Vec3 camForward = CamForward();
    const math::Vec3 shooter = body.position() + body.up() * 0.8f;
    const float d1 = glm::length(shooter - camPos);
    const math::Vec3 aimDir = camForward + shotState.direction;
    auto aim = physics::Physics(engine()).Raycast(
        {.origin = camPos + camForward * d1,
         .direction = aimDir,
         .maxDistance = shotConfig.range,
         .layerMask = static_cast<physics::LayerMask>(aimConfig.bulletMask)});
    const math::Vec3 aimPoint = aim ? aim->point : camPos + aimDir * 20.0f;
    math::Vec3 toAim = aimPoint - shooter;
    if (glm::length(toAim) > 1e-6f) shotState.lookDirection = glm::normalize(toAim);

    if (strike || meleeConfig.meleeSwingDelay != 0) {
      CastMelee(strike);
      if (strike) break;
    } else if (shotConfig.projectilePoolIndex == 0) {
      CastGun();
    } else {
      LaunchProjectile();
    }
  }
}

// A cast gun's pellet, then the cast that continues under a water surface, then its tracer.
void WeaponBehavior::CastGun() {
  physics::PhysicsModule& physics = physics::Physics(engine());
  const auto mask = static_cast<physics::LayerMask>(aimConfig.bulletMask);
  const math::Vec3 camPos = CamPosition();
  const math::Vec3 camForward = CamForward();
  if (ThirdPerson()) {
    const engine::Transform& body = links.playerObj->transform();
    const math::Vec3 shooter = body.position() + body.up() * 0.8f;
    const float d2 = glm::length(camPos - body.position());
    auto first = physics.Raycast({.origin = shooter,
                                  .direction = shotState.lookDirection,
                                  .maxDistance = shotConfig.range,
                                  .layerMask = mask});
    if (first && first->distance < 1.5f) {
      HitObject(*first, shotState.lookDirection, false);
      WaterSecondCast(*first, shotState.lookDirection);
    } else if (first) {
      const math::Vec3 along = camForward + shotState.direction;
      auto second = physics.Raycast({.origin = camPos + camForward * (d2 * 0.9f),
                                     .direction = along,
                                     .maxDistance = shotConfig.range,
                                     .layerMask = mask});
      if (second) {
        HitObject(*second, along, false);
        WaterSecondCast(*second, along);
      }
    }
  } else {
    const math::Vec3 along =
        DeadZoneAiming() ? poseState.weaponLookDirection + shotState.direction : shotState.direction;
    auto hit = physics.Raycast(
        {.origin = camPos, .direction = along, .maxDistance = shotConfig.range, .layerMask = mask});
    if (hit) {
      const math::Vec3 pushDir = poseState.weaponLookDirection + shotState.direction;
      HitObject(*hit, pushDir, false);
      WaterSecondCast(*hit, pushDir);
    }
  }
  if (tracerConfig.useTracers) StartSequence("EmitTracers", EmitTracers(shotState.direction));
}

// A shot into water damages what lies below the surface along the pellet's direction (no second effect).
void WeaponBehavior::WaterSecondCast(const physics::ColliderHit& hit, math::Vec3 directionArg) {
  if (!hit.gameObject().CompareTag("Water")) return;
  auto below =
      physics::Physics(engine()).Raycast({.origin = hit.point,
                                          .direction = shotState.direction,
                                          .maxDistance = shotConfig.range,
                                          .layerMask = static_cast<physics::LayerMask>(aimState.liquidMask)});
  if (below) HitObject(*below, directionArg, true);
}

// A swing or a strike: a thin sphere cast, then a ray when the sphere finds nothing.
void WeaponBehavior::CastMelee(bool strike) {
  physics::PhysicsModule& physics = physics::Physics(engine());
  const auto mask = static_cast<physics::LayerMask>(aimConfig.bulletMask);
  shotState.rangeAmt = strike ? meleeConfig.offhandMeleeRange : shotConfig.range;
  const float radius = (links.capsule ? links.capsule->radius : 0.5f) * 0.3f;
  const float heightMod = PlayerHeightMod();
  const math::Vec3 camPos = CamPosition();
  const math::Vec3 camForward = CamForward();
  strikeCast_ = strike;
  if (ThirdPerson()) {
    const float zoomDistance =
        links.CameraControlComponent ? links.CameraControlComponent->zoomDistance : 0.0f;
    auto hit = physics.SphereCast(
        {.origin = camPos,
         .radius = radius,
         .direction = camForward,
         .maxDistance = shotState.rangeAmt + zoomDistance + shotState.rangeAmt * heightMod * 0.5f,
         .layerMask = mask});
    if (!hit)
      hit = physics.Raycast({.origin = camPos,
                             .direction = camForward,
                             .maxDistance = shotState.rangeAmt + zoomDistance,
                             .layerMask = mask});
    if (hit) HitObject(*hit, camForward, false);
  } else {
    const math::Vec3 along = poseState.weaponLookDirection + shotState.direction;
    auto hit = physics.SphereCast({.origin = camPos,
                                   .radius = radius,
                                   .direction = along,
                                   .maxDistance = shotState.rangeAmt + shotState.rangeAmt * heightMod * 0.5f,
                                   .layerMask = mask});
    if (!hit)
      hit = physics.Raycast(
          {.origin = camPos, .direction = along, .maxDistance = shotState.rangeAmt, .layerMask = mask});
    if (hit) HitObject(*hit, shotState.direction, false);
  }
  strikeCast_ = false;
}

// A pooled projectile from just ahead of the camera; a pull's strength scales its bonus, impulse
// and fuse.
void WeaponBehavior::LaunchProjectile() {
  fps::PooledSpawner* pool = fps::PooledSpawner::Find(engine());
  if (!pool) return;
  const math::Vec3 camPos = CamPosition();
  const math::Vec3 camForward = CamForward();
  float spawnDistance = shotConfig.projSpawnForward;
  if (ThirdPerson())
    spawnDistance = glm::length(camPos - links.playerObj->transform().position()) * 0.9f;
  else if (DeadZoneAiming())
    spawnDistance = 0.5f;
  engine::GameObject* spawned =
      pool->Spawn(shotConfig.projectilePoolIndex, camPos + camForward * spawnDistance,
                  links.mainCamTransform->transform().rotation());
  shotState.projectile = spawned;
  if (!spawned) return;
  LaunchProjectileParts(*spawned);
  pullState.ResetHold();
}

void WeaponBehavior::LaunchProjectileParts(engine::GameObject& spawned) {
  if (links.capsule)
    if (auto* own = spawned.GetComponentInChildren<physics::Collider>(); own && !own->body().IsNull())
      physics::Physics(engine()).world().IgnoreCollision(own->body(), links.capsule->body());
  SetUpProjectile(spawned);
  physics::Rigidbody* rb = spawned.GetComponent<physics::Rigidbody>();
  shotState.projBody = rb;
  if (rb) {
    rb->SetVelocity({0, 0, 0});
    rb->SetAngularVelocity({0, 0, 0});
    shotState.projectileForceAmt =
        shotConfig.pullProjectileForce
            ? shotConfig.projectileForce * pullState.fireHoldMult + shotConfig.minimumProjForce
            : shotConfig.projectileForce;
    const math::Vec3 along = ThirdPerson() ? CamForward() : shotState.direction;
    rb->AddForce(along * shotState.projectileForceAmt, physics::ForceMode::kImpulse);
    if (shotConfig.projRotUp > 0 || shotConfig.projRotSide > 0) {
      engine::Random& random = engine().random();
      rb->maxAngularVelocity = 10;
      rb->AddRelativeTorque(math::kUp * random.Range(shotConfig.projRotSide, 1.5f * shotConfig.projRotSide));
      rb->AddRelativeTorque(math::kRight * random.Range(shotConfig.projRotUp, 1.5f * shotConfig.projRotUp));
    }
  }
  SetFuse(spawned);
}

math::Vec3 WeaponBehavior::SprayDirection() {
  // Base spread
  float base;
  const bool selectableSemi = modeConfig.fireModeSelectable && modeState.semiAuto;
  if (Zoomed() && meleeConfig.meleeSwingDelay == 0)
    base = selectableSemi ? shotConfig.shotSpread / 5 : shotConfig.shotSpread / 3;
  else
    base = selectableSemi ? shotConfig.shotSpread * 0.5f : shotConfig.shotSpread;
  shotState.shotSpreadAmt =
      base * (links.FPSWalkerComponent && links.FPSWalkerComponent->crouched ? 0.75f : 1.0f);
  // Growth with consecutive shots
  float growth = 1;
  if (recoilConfig.useRecoilIncrease)
    growth =
        shotState.bulletsJustFired > recoilConfig.shotsBeforeRecoil
            ? std::pow(static_cast<float>(shotState.bulletsJustFired - recoilConfig.shotsBeforeRecoil + 1),
                       1.2f / shotConfig.aimDirRecoilIncrease)
            : 1.2f;
  engine::Random& random = engine().random();
  const float r1 = random.Value();
  const float r2 = random.Value();
  const math::Vec3 local{growth * shotState.shotSpreadAmt * (1 - 2 * r1),
                         growth * shotState.shotSpreadAmt * (1 - 2 * r2), 1};
  const math::Quat turn = ThirdPerson() && links.mainCamTransform
                              ? links.mainCamTransform->transform().rotation()
                              : gameObject().transform().rotation();
  return turn * local;
}

void WeaponBehavior::TriggerFireAnimation() {
  if (shotConfig.dualAnimation && shotState.dualAnimationCheck) {
    Trigger(links.WeaponAnimatorComponent.Get(), "Fire2");
    shotState.dualAnimationCheck = false;
  } else {
    Trigger(links.WeaponAnimatorComponent.Get(), "Fire");
    if (shotConfig.dualAnimation) shotState.dualAnimationCheck = true;
  }
}

}  // namespace game
