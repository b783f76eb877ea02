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
  if (!meleeActive) {
    if ((bulletsLeft <= 0 && doReload) || (!doReload && ammo <= 0) || (semiAuto && semiState)) return;
  }
  if (CameraRotating() || (disableFiring && ThirdPerson())) return;
  // Under water: one dry click per press
  if (UnderWater() && !meleeActive && (!fireableUnderwater || GunLoweredForSwim())) {
    if (cantFireState) {
      PlayOther(noammoSnd);
      cantFireState = false;
      waterFireState = true;
    }
    return;
  }
  // Reload gate
  if (!meleeActive && (doReload || ammo <= 0)) {
    if (bulletsToReload == bulletsPerClip) {
      if (Reloading()) return;
    } else if (Reloading()) {
      if (!(bulletsLeft >= 2 * bulletsToReload && now > reloadEndTime + reloadTime)) return;
    } else if (bulletsLeft <= 0) {
      return;
    }
  }
  // Permission
  if (!((canShoot && !Switching()) || doReleaseFire || meleeActive)) return;
  // Recovery from the sprint pose (first-person view only)
  if (now <= recoveryTime + recoveryTimeAmt && !ThirdPerson() && !doReleaseFire && !meleeActive) return;
  // Ready delay
  if (!(now > startTime + readyTimeAmt)) return;
  // Clock choice
  const double clock = engine().Get<audio::AudioModule>().dspTime();
  if (clock != oldTime && fireRate < 0.3f) {
    time = clock;
    audioDisabled = false;
  } else {
    time = now;
    if (!audioDisabled) {
      lastFireTime = 0;
      nextFireTime = 0;
      audioDisabled = true;
    }
  }
  // Rate
  if (time < lastFireTime + fireRate * 0.8) return;
  // Restart the schedule after a pause
  if (time > lastFireTime + firingPauseMinimumTime) nextFireTime = time;
  // Slow motion
  if (timeScale < 1 && now < shootStartTime + fireRate) return;
  // The look-ahead
  if (!(time > nextFireTime - schedulingTime)) return;

  // Each shot varies its pitch a little.
  firePitch = engine().random().Range(0.96f, 1.0f);
  // Sound
  if (meleeActive) {
    if (firefx && !meleeSnd.empty()) firefx->PlayOneShot(meleeSnd, fireVol);
    silentShots = true;
  } else {
    if (timeScale != 1) {
      if (firefx && !fireSnd.empty()) firefx->PlayOneShot(fireSnd, fireVol);
    } else {
      PlayerAltAutoFireSources(nextFireTime);
    }
    silentShots = initialSilentShots;
  }
  // Book the shot and the next one.
  lastFireTime = nextFireTime;
  nextFireTime += fireRate;
  ++shotsScheduled_;
  // A shot interrupts a shell-by-shell reload: its count starts over.
  if (bulletsToReload != bulletsPerClip) {
    bulletsReloaded = 0;
    reloadStartTime = reloadEndTime = reloadLastStartTime = -16;
  }
  // The shot pass runs its animations, kick, cartridge and casts before this continues
  StopSequence("FireOneShot");
  StartSequence("FireOneShot", FireOneShot());
  StopSequence("Reload");
  SetReloading(false);
  if (otherfx) otherfx->clip.clear();
  // A gun shot shows its flash and ejects its shell.
  const bool gunShot = meleeSwingDelay == 0 && !meleeActive;
  if (gunShot) {
    ++bulletsJustFired;
    StartSequence("MuzzFlash", MuzzFlash());
    if (spawnShell) StartSequence("SpawnShell", SpawnShell());
  }
  // Nothing is heard or counted as fired while the player carries an object.
  if (FPSWalkerComponent && FPSWalkerComponent->holdingObject) return;
  shootStartTime = now;
  shooting = true;
  if (gunShot && LevelStats::instance) LevelStats::instance->RecordShot();
  doReleaseFire = false;
  if (gunShot && !silentShots && mainCamTransform)
    fps::NoiseEvents::ReportShot(engine(), CamPosition(), shotHearingRadius);
}

// Two sources alternate so that a booked shot never cuts off the one before it.
void WeaponBehavior::PlayerAltAutoFireSources(double playTime) {
  if (firefx) firefx->clip = fireSnd;
  if (autoFireAsource2) autoFireAsource2->clip = fireSnd;
  audio::AudioSource* source = curAutofireAsource ? autoFireAsource1.Get() : autoFireAsource2.Get();
  if (source) {
    source->volume = fireVol;
    source->PlayScheduled(playTime);
  }
  curAutofireAsource = !curAutofireAsource;
}

// The shot pass. Stopping it by name (a new shot) abandons a pass still waiting: a melee hit belongs to
// the last swing started.
engine::Sequence WeaponBehavior::FireOneShot() {
  const bool strike = meleeActive;
  if (strike && FPSWalkerComponent && FPSWalkerComponent->sprintActive) co_await engine::WaitSeconds{0.15f};
  hitCount = 0;
  if (meleeSwingDelay != 0 || strike) {
    // Melee weapon or strike
    const bool canBackstab = FPSPlayerComponent && FPSPlayerComponent->canBackstab;
    if ((!swingSide && !canBackstab) || strike) {
      CameraTrigger(1.6f, "CamMeleeSwingLeft");
      if (strike) {
        Trigger(WeaponAnimatorComponent.Get(), "Melee");
        Trigger(PlayerModelAnim.Get(), "OffhandMelee");
      } else {
        Trigger(WeaponAnimatorComponent.Get(), "MeleeSwingLeft");
        Trigger(PlayerModelAnim.Get(), "SwingLeft");
        swingSide = true;
      }
    } else {
      CameraTrigger(1.7f, "CamMeleeSwingRight");
      Trigger(WeaponAnimatorComponent.Get(), "MeleeSwingRight");
      Trigger(PlayerModelAnim.Get(), "SwingRight");
      swingSide = false;
    }
    const float wait = strike ? offhandMeleeDelay : ThirdPerson() ? tpMeleeSwingDelay : meleeSwingDelay;
    co_await engine::WaitSeconds{wait};
  } else {
    // Gun
    if (useWeaponKick) {
      WeaponKick();
      TriggerFireAnimation();
    }
    if (doReload)
      --bulletsLeft;
    else
      --ammo;
    if (burstFire) ++burstShotsFired;
    Trigger(PlayerModelAnim.Get(), "Fire");
    if (tpUseShotgunAnims && tpShotgunAnim && tpShotgunAnim->initialised) tpShotgunAnim->SetTrigger("Pump");
    if (tpPistolAnim && tpPistolAnim->initialised) tpPistolAnim->SetTrigger("Fire");
  }
  Casts(strike);
}

void WeaponBehavior::Casts(bool strike) {
  if (!mainCamTransform || !playerObj) return;
  const int pellets = strike ? 1 : projectileCount;
  for (int i = 0; i < pellets; ++i) {
    // The aim point the pellet heads for, seen from the shooter
    direction = SprayDirection();
    const engine::Transform& body = playerObj->transform();
    const math::Vec3 camPos = CamPosition();
    const math::Vec3 camForward = CamForward();
    const math::Vec3 shooter = body.position() + body.up() * 0.8f;
    const float d1 = glm::length(shooter - camPos);
    const math::Vec3 aimDir = camForward + direction;
    auto aim = physics::Physics(engine()).Raycast({.origin = camPos + camForward * d1,
                                                   .direction = aimDir,
                                                   .maxDistance = range,
                                                   .layerMask = static_cast<physics::LayerMask>(bulletMask)});
    const math::Vec3 aimPoint = aim ? aim->point : camPos + aimDir * 20.0f;
    math::Vec3 toAim = aimPoint - shooter;
    if (glm::length(toAim) > 1e-6f) lookDirection = glm::normalize(toAim);

    if (strike || meleeSwingDelay != 0) {
      CastMelee(strike);
      if (strike) break;
    } else if (projectilePoolIndex == 0) {
      CastGun();
    } else {
      LaunchProjectile();
    }
  }
}

// A cast gun's pellet, then the cast that continues under a water surface, then its tracer.
void WeaponBehavior::CastGun() {
  physics::PhysicsModule& physics = physics::Physics(engine());
  const auto mask = static_cast<physics::LayerMask>(bulletMask);
  const math::Vec3 camPos = CamPosition();
  const math::Vec3 camForward = CamForward();
  if (ThirdPerson()) {
    const engine::Transform& body = playerObj->transform();
    const math::Vec3 shooter = body.position() + body.up() * 0.8f;
    const float d2 = glm::length(camPos - body.position());
    auto first = physics.Raycast(
        {.origin = shooter, .direction = lookDirection, .maxDistance = range, .layerMask = mask});
    if (first && first->distance < 1.5f) {
      HitObject(*first, lookDirection, false);
      WaterSecondCast(*first, lookDirection);
    } else if (first) {
      const math::Vec3 along = camForward + direction;
      auto second = physics.Raycast({.origin = camPos + camForward * (d2 * 0.9f),
                                     .direction = along,
                                     .maxDistance = range,
                                     .layerMask = mask});
      if (second) {
        HitObject(*second, along, false);
        WaterSecondCast(*second, along);
      }
    }
  } else {
    const math::Vec3 along = DeadZoneAiming() ? weaponLookDirection + direction : direction;
    auto hit =
        physics.Raycast({.origin = camPos, .direction = along, .maxDistance = range, .layerMask = mask});
    if (hit) {
      const math::Vec3 pushDir = weaponLookDirection + direction;
      HitObject(*hit, pushDir, false);
      WaterSecondCast(*hit, pushDir);
    }
  }
  if (useTracers) StartSequence("EmitTracers", EmitTracers(direction));
}

// A shot into water damages what lies below the surface along the pellet's direction (no second effect).
void WeaponBehavior::WaterSecondCast(const physics::ColliderHit& hit, math::Vec3 directionArg) {
  if (!hit.gameObject().CompareTag("Water")) return;
  auto below = physics::Physics(engine()).Raycast({.origin = hit.point,
                                                   .direction = direction,
                                                   .maxDistance = range,
                                                   .layerMask = static_cast<physics::LayerMask>(liquidMask)});
  if (below) HitObject(*below, directionArg, true);
}

// A swing or a strike: a thin sphere cast, then a ray when the sphere finds nothing.
void WeaponBehavior::CastMelee(bool strike) {
  physics::PhysicsModule& physics = physics::Physics(engine());
  const auto mask = static_cast<physics::LayerMask>(bulletMask);
  rangeAmt = strike ? offhandMeleeRange : range;
  const float radius = (capsule ? capsule->radius : 0.5f) * 0.3f;
  const float heightMod = PlayerHeightMod();
  const math::Vec3 camPos = CamPosition();
  const math::Vec3 camForward = CamForward();
  strikeCast_ = strike;
  if (ThirdPerson()) {
    const float zoomDistance = CameraControlComponent ? CameraControlComponent->zoomDistance : 0.0f;
    auto hit = physics.SphereCast({.origin = camPos,
                                   .radius = radius,
                                   .direction = camForward,
                                   .maxDistance = rangeAmt + zoomDistance + rangeAmt * heightMod * 0.5f,
                                   .layerMask = mask});
    if (!hit)
      hit = physics.Raycast({.origin = camPos,
                             .direction = camForward,
                             .maxDistance = rangeAmt + zoomDistance,
                             .layerMask = mask});
    if (hit) HitObject(*hit, camForward, false);
  } else {
    const math::Vec3 along = weaponLookDirection + direction;
    auto hit = physics.SphereCast({.origin = camPos,
                                   .radius = radius,
                                   .direction = along,
                                   .maxDistance = rangeAmt + rangeAmt * heightMod * 0.5f,
                                   .layerMask = mask});
    if (!hit)
      hit =
          physics.Raycast({.origin = camPos, .direction = along, .maxDistance = rangeAmt, .layerMask = mask});
    if (hit) HitObject(*hit, direction, false);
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
  float spawnDistance = projSpawnForward;
  if (ThirdPerson())
    spawnDistance = glm::length(camPos - playerObj->transform().position()) * 0.9f;
  else if (DeadZoneAiming())
    spawnDistance = 0.5f;
  engine::GameObject* spawned = pool->Spawn(projectilePoolIndex, camPos + camForward * spawnDistance,
                                            mainCamTransform->transform().rotation());
  projectile = spawned;
  if (!spawned) return;
  LaunchProjectileParts(*spawned);
  fireHoldTimer = 0;
  fireHoldMult = 0;
}

void WeaponBehavior::LaunchProjectileParts(engine::GameObject& spawned) {
  if (capsule)
    if (auto* own = spawned.GetComponentInChildren<physics::Collider>(); own && !own->body().IsNull())
      physics::Physics(engine()).world().IgnoreCollision(own->body(), capsule->body());
  SetUpProjectile(spawned);
  physics::Rigidbody* rb = spawned.GetComponent<physics::Rigidbody>();
  projBody = rb;
  if (rb) {
    rb->SetVelocity({0, 0, 0});
    rb->SetAngularVelocity({0, 0, 0});
    projectileForceAmt =
        pullProjectileForce ? projectileForce * fireHoldMult + minimumProjForce : projectileForce;
    const math::Vec3 along = ThirdPerson() ? CamForward() : direction;
    rb->AddForce(along * projectileForceAmt, physics::ForceMode::kImpulse);
    if (projRotUp > 0 || projRotSide > 0) {
      engine::Random& random = engine().random();
      rb->maxAngularVelocity = 10;
      rb->AddRelativeTorque(math::kUp * random.Range(projRotSide, 1.5f * projRotSide));
      rb->AddRelativeTorque(math::kRight * random.Range(projRotUp, 1.5f * projRotUp));
    }
  }
  SetFuse(spawned);
}

math::Vec3 WeaponBehavior::SprayDirection() {
  // Base spread
  float base;
  const bool selectableSemi = fireModeSelectable && semiAuto;
  if (Zoomed() && meleeSwingDelay == 0)
    base = selectableSemi ? shotSpread / 5 : shotSpread / 3;
  else
    base = selectableSemi ? shotSpread * 0.5f : shotSpread;
  shotSpreadAmt = base * (FPSWalkerComponent && FPSWalkerComponent->crouched ? 0.75f : 1.0f);
  // Growth with consecutive shots
  float growth = 1;
  if (useRecoilIncrease)
    growth = bulletsJustFired > shotsBeforeRecoil
                 ? std::pow(static_cast<float>(bulletsJustFired - shotsBeforeRecoil + 1),
                            1.2f / aimDirRecoilIncrease)
                 : 1.2f;
  engine::Random& random = engine().random();
  const float r1 = random.Value();
  const float r2 = random.Value();
  const math::Vec3 local{growth * shotSpreadAmt * (1 - 2 * r1), growth * shotSpreadAmt * (1 - 2 * r2), 1};
  const math::Quat turn = ThirdPerson() && mainCamTransform ? mainCamTransform->transform().rotation()
                                                            : gameObject().transform().rotation();
  return turn * local;
}

}  // namespace game
