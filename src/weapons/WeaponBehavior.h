#pragma once
// WeaponBehavior: the component that makes one weapon work. Every weapon the player can carry, the unarmed
// slot included, is an object under the weapon holder (the object below the main camera that carries the
// weapons, the WeaponInventory and the weapons' shared audio sources) with one WeaponBehavior on it. The
// inventory keeps exactly one weapon active and calls InitializeWeapon on the one it selects.
//
// The component owns the weapon's configuration (authored per weapon), its run-time state (ammunition,
// timers, latches, aim angles) and cached references to the player's framework components. Its code is
// split by concern:
//   WeaponBehavior.cpp      set-up before the first tick, on activation and on selection; settings hooks
//   WeaponControl.cpp       the per-frame tick (control half) and the late tick's auto-fire aim ray
//   WeaponPresentation.cpp  the presentation steps of the per-frame tick; shading set-up, the flashlight switch
//   WeaponFiring.cpp        Fire(), the audio-clock schedule, the shot pass, the spread, the fire animation
//   WeaponHits.cpp          HitObject: pushes, damage by layer, impact effects and marks
//   WeaponRecoil.cpp        the view kick and the late tick's model roll
//   WeaponReload.cpp        magazine and single-shell reloads and their cancel
//   WeaponEffects.cpp       muzzle flash, barrel smoke, tracers and shells
//
// Lifecycle:
// - OnActivate: autoFireMode follows the stored auto-fire setting (as InitAutoFireMode does).
// - OnStart (before the first tick, once): quality switches, cached references, the model's rest
//   placement, audio sources, shading materials, muzzle parts; then, for a weapon that is not the
//   unarmed slot, the magazine and reserve are clamped (0 ≤ bulletsLeft ≤ bulletsPerClip,
//   0 ≤ ammo ≤ maxAmmo, 0 ≤ bulletsToReload ≤ bulletsPerClip; a melee weapon starts full).
// - InitializeWeapon (every selection): re-caches, resets the audio sources, cancels a pull, shows or
//   hides the ammunition readouts. Only a selection made by a weapon switch more than 2 s into the level
//   gets the ready delay (readyTime), the ready sound and the "Ready" trigger.
// - Tick / LateTick: see WeaponControl.cpp. Timed sequences run by name: "FireOneShot", "Reload",
//   "MuzzFlash", "BarrelSmoke", "SpawnShell", "EmitTracers"; each runs its first step inside the call
//   that starts it (Fire() relies on the shot pass having cast before it counts the shot).
//
// Time: "now" is scaled game time; the shot schedule runs on the audio clock (AudioModule::dspTime()) and
// falls back to game time when that clock stands still or the weapon fires slower than 0.3 s a shot.
//
// Required content: the camera rig above the weapon (player, holder), at least three AudioSources on the
// holder, weaponMesh, and the HUD readouts of the PlayerController. Everything else is optional and
// skipped when absent.
#include <string>

#include "platform/engine/Registry.h"
#include "platform/fps/WeaponConfigSource.h"
#include "platform/fps/WeaponSlot.h"
#include "platform/math/Math.h"
#include "weapons/WeaponParts.h"

namespace game {

class WeaponBehavior : public engine::Component, public fps::WeaponSlot, public fps::WeaponConfigSource {
 public:
  // The fields, grouped by concern: each concern's authored configuration apart from its run state. Content
  // and scenarios see them flat, under their own names and in their fixed order (WeaponParts.h lists them);
  // the inventory flags haveWeapon, cycleSelect, droppable, addsToTotalWeaps and weaponNumber come from
  // fps::WeaponSlot. A struct named ...State is written by the code of its concern (named beside it); other
  // code changes it only through its member functions.

  // --- references ------------------------------------------------------------------------------------------
  ModelConfig modelConfig;
  RigLinks links;
  ModelState modelState;

  // --- ammunition ---------------------------------------------------------------------------------------
  AmmoConfig ammoConfig;
  AmmoState ammoState;

  // --- shot, damage and projectiles ------------------------------------------------------------------------
  ShotConfig shotConfig;
  HitConfig hitConfig;
  ShotState shotState;
  HitState hitState;

  // --- pull-and-release (bows, thrown weapons) -------------------------------------------------------------
  PullConfig pullConfig;
  PullState pullState;

  // --- fire modes and kind switches ------------------------------------------------------------------------
  ModeConfig modeConfig;
  ModeState modeState;

  // --- melee and crosshair ---------------------------------------------------------------------------------
  MeleeConfig meleeConfig;
  MeleeState meleeState;

  // --- view-model, zoom and block settings -----------------------------------------------------------------
  ViewModelConfig viewConfig;
  RollState rollState;
  PoseState poseState;

  // --- casting, aim angles and sprint state ----------------------------------------------------------------
  AimConfig aimConfig;
  AimState aimState;

  // --- reload and readiness --------------------------------------------------------------------------------
  ReloadConfig reloadConfig;
  ReloadState reloadState;
  ReadyState readyState;

  // --- shot geometry ---------------------------------------------------------------------------------------
  GeometryConfig geometryConfig;
  GeometryState geometryState;

  // --- muzzle flash and light ------------------------------------------------------------------------------
  MuzzleConfig muzzleConfig;
  MuzzleState muzzleState;

  // --- smoke -----------------------------------------------------------------------------------------------
  SmokeConfig smokeConfig;
  SmokeState smokeState;

  // --- tracers ---------------------------------------------------------------------------------------------
  TracerConfig tracerConfig;
  TracerState tracerState;

  // --- player capsule and weapon shading -------------------------------------------------------------------
  ShadingConfig shadingConfig;
  ShadingState shadingState;

  // --- spread and recoil -----------------------------------------------------------------------------------
  RecoilConfig recoilConfig;
  RecoilState recoilState;

  // --- shell ejection --------------------------------------------------------------------------------------
  ShellConfig shellConfig;
  ShellState shellState;

  // --- audio -----------------------------------------------------------------------------------------------
  AudioConfig audioConfig;
  ScheduleState scheduleState;

  // --- flashlight ------------------------------------------------------------------------------------------
  LightConfig lightConfig;
  LightState lightState;

  // --- auto-fire -------------------------------------------------------------------------------------------
  AutoFireState autoFireState;

  // --- operations ------------------------------------------------------------------------------------------
  // Shells, barrel smoke and muzzle smoke are on exactly at the stored quality level 5.
  void QualitySetting();
  // autoFireMode := the stored auto-fire setting is on (the HUD toggle calls it on the weapon in use).
  void InitAutoFireMode();
  void InitializeWeapon() override;
  void CancelWeaponPull(bool neutralAnim) override;
  bool CheckForReload() override;
  void GiveFullAmmo() override;
  bool IsUnarmed() const override { return modeConfig.unarmed; }
  void GetFrameworkConfig(fps::WeaponFrameworkConfig& out) const override;

  // The single entry point for a shot or a strike (WeaponFiring.cpp).
  void Fire();
  // Books the shot sound at audio-clock time `playTime` on the two alternating sources.
  void PlayerAltAutoFireSources(double playTime);
  // The spread direction of one pellet, in world axes; not normalised.
  math::Vec3 SprayDirection();
  // One cast hit of the shot pass (WeaponHits.cpp). A second cast (under water) damages only.
  void HitObject(const physics::ColliderHit& hit, math::Vec3 directionArg, bool isSecondCast);
  // The camera kick and view climb of one gun shot (WeaponRecoil.cpp).
  void WeaponKick();

  // Timed sequences (started and stopped by these names).
  engine::Sequence FireOneShot();
  engine::Sequence Reload();
  engine::Sequence MuzzFlash();
  engine::Sequence BarrelSmoke();
  engine::Sequence SpawnShell();
  engine::Sequence EmitTracers(math::Vec3 tracerDirection);
  // Starts the Reload sequence (bindable).
  void StartReload();

  void OnActivate() override;
  void OnStart() override;
  void Tick() override;
  void LateTick() override;

  static void Describe(engine::TypeBuilder<WeaponBehavior>& b);

  // --- framework state the weapon reads and writes (WeaponBehavior.cpp) ------------------------------------
  // Each is safe without the framework component: it reads a neutral value and writes nothing (the
  // reloading flag is then kept by the weapon itself).
  bool Reloading() const;
  void SetReloading(bool on);
  void SetClimbOffset(float offset);
  bool ThirdPerson() const;
  bool Zoomed() const;
  bool FireHeld() const;
  bool Switching() const;
  bool HideWeapon() const;
  bool UnderWater() const;
  bool GunLoweredForSwim() const;
  bool DeadZoneAiming() const;
  bool DeadZoneZooming() const;
  float PlayerHealth() const;
  float PlayerHeightMod() const;
  bool CameraRotating() const;
  // The fire-mode control is down (held, not only pressed this frame).
  bool FireModeDown() const;
  // The pivot's animated offset target, the view model's sway side and weapon-angle bob amount (z), and
  // the camera-and-weapon animation's weapon angles.
  math::Vec3 PivotAnimOffsetTarget() const;
  float SwaySide() const;
  float BobAngleAmountZ() const;
  math::Vec3 WeapAngleAnim() const;
  // Normalized time of layer 0 of the weapon's own animation controller (1 without one).
  float OwnAnimTime() const;
  float Now() const;

 private:
  // WeaponBehavior.cpp
  void CacheReferences();
  void CacheFrameworkParts();
  void SetUpAudioSources();
  fps::ImpactEffects* FindImpactEffects();
  void PlayOther(const std::string& clip);
  void Trigger(anim::Animator* animator, const std::string& name) const;
  void CameraTrigger(float speed, const std::string& name) const;
  // WeaponControl.cpp
  // An armed, living player: reload watch, hide and sprint poses, dry fire, fire-mode switch.
  void ArmedControl(float now);
  void PullAndRelease(float now, float dt);
  void GunStrike(float now);
  void FireDispatch(float now);
  void LeaveSprintPose(float now);
  void AutoFireAim();
  // WeaponPresentation.cpp
  void SetUpShading();
  void SetLight(bool on);
  void ThirdPersonModel();
  void Shading(float now);
  void ApplyShade();
  void UpdateShotOrigin();
  void UpdatePitch();
  void ChooseMuzzleRenderer();
  void FadeMuzzleFlash(float dt);
  void FadeMuzzleLight(float now, float dt);
  void SmoothAimAngles();
  void Flashlight();
  // WeaponRecoil.cpp
  void RollModel();
  // WeaponReload.cpp
  void ReloadCancel(float now);
  void MagazineTransfer();
  void SingleShellTransfer(float now);
  // WeaponFiring.cpp
  void TriggerFireAnimation();
  void Casts(bool strike);
  void CastGun();
  void CastMelee(bool strike);
  void LaunchProjectile();
  void WaterSecondCast(const physics::ColliderHit& hit, math::Vec3 directionArg);
  void LaunchProjectileParts(engine::GameObject& spawned);
  // The framework's Projectile and FusedProjectile parts of a launched projectile (WeaponBehavior.cpp).
  void SetUpProjectile(engine::GameObject& spawned);
  void SetFuse(engine::GameObject& spawned);
  // WeaponEffects.cpp
  bool HoldEffects(bool waitForReload) const;
  math::Vec3 CamRight() const;
  math::Vec3 CamUp() const;
  math::Vec3 CamForward() const;
  math::Vec3 CamPosition() const;
  // The framework's ShellEjector of a spawned shell: prepared before it flies, started after
  // (WeaponBehavior.cpp).
  void PrepareShell(engine::GameObject& spawned);
  void StartShell(engine::GameObject& spawned);

  // The shot pass in progress is a strike: its one cast deals offhandMeleeDamage and is flagged melee even
  // if the strike's time runs out during the pass's waits.
  bool strikeCast_ = false;
  // The reloading flag while there is no ViewModelController to share it with.
  bool reloadingOwn_ = false;
  // Shots Fire() let through (counted where the schedule advances); the semi-automatic latch closes only
  // on a press that really fired.
  unsigned long long shotsScheduled_ = 0;
};

}  // namespace game
