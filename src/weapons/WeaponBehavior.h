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
//   WeaponPresentation.cpp  the presentation steps of the per-frame tick
//   WeaponFiring.cpp        Fire(), the audio-clock schedule, the shot pass and the spread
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
#include <vector>

#include "platform/engine/Registry.h"
#include "platform/fps/WeaponConfigSource.h"
#include "platform/fps/WeaponSlot.h"
#include "platform/math/Math.h"
#include "platform/render/Ray.h"
#include "weapons/WeaponMaterial.h"

namespace anim {
class Animator;
}
namespace audio {
class AudioSource;
}
namespace physics {
class CharacterController;
class Rigidbody;
struct ColliderHit;
}  // namespace physics
namespace render {
class Light;
class ParticleEmitter;
class Renderer;
}  // namespace render
namespace fps {
class AmmoReadout;
class CamAndWeapAnims;
class CameraRig;
class ImpactEffects;
class InputState;
class MouseLook;
class MovementController;
class PlayerController;
class ThirdPersonBody;
class ViewModelController;
class WeaponInventory;
class WeaponPivotControl;
}  // namespace fps

namespace game {

class WeaponBehavior : public engine::Component, public fps::WeaponSlot, public fps::WeaponConfigSource {
 public:
  // The fields, in their fixed order (content and scenarios name them). "Framework" fields are configuration
  // other framework roles read (view model, zoom, inventory, crosshair, shells); this component keeps them.

  // --- references (cached before the first tick or on selection unless authored) ---------------------------
  engine::Ref<anim::Animator> PlayerModelAnim;  // third-person body: "Fire", "OffhandMelee", "SwingLeft", ...
  engine::Ref<anim::Animator> tpPistolAnim;     // "Fire"
  engine::Ref<anim::Animator> tpShotgunAnim;    // "Pump"
  engine::Ref<anim::Animator> tpBowAnim;        // "BowPull", "Release"
  engine::Ref<engine::GameObject> playerObj;    // from the CameraRig
  engine::Ref<engine::GameObject> weaponObj;    // the weapon holder, from the CameraRig
  engine::Ref<engine::GameObject> ammoUiObj, ammoUiObjShadow;
  engine::Ref<fps::AmmoReadout> AmmoText1, AmmoText2;
  engine::Ref<engine::GameObject> myTransform;       // this weapon's own object
  engine::Ref<engine::GameObject> mainCamTransform;  // the main camera's object
  engine::Ref<fps::MovementController> FPSWalkerComponent;
  engine::Ref<fps::WeaponInventory> PlayerWeaponsComponent;
  engine::Ref<fps::ViewModelController> IronsightsComponent;  // reloading flag, climb offset
  engine::Ref<fps::PlayerController> FPSPlayerComponent;
  engine::Ref<fps::InputState> InputComponent;
  engine::Ref<fps::MouseLook> MouseLookComponent;
  engine::Ref<fps::ImpactEffects> WeaponEffectsComponent;
  engine::Ref<fps::CameraRig> CameraControlComponent;
  engine::Ref<fps::WeaponPivotControl> WeaponPivotComponent;
  engine::Ref<fps::CamAndWeapAnims> CamAndWeapAnimsComponent;
  engine::Ref<fps::ThirdPersonBody> PlayerCharacterComponent;
  engine::Ref<engine::GameObject> weaponDropObj;
  engine::Ref<engine::GameObject> weaponMesh;  // the visible first-person model
  math::Vec3 initialWeaponMeshScale{0, 0, 0};
  bool thirdpersonState = false;  // the model is shrunk for third-person view
  math::Vec3 weaponMeshInitalPos{0, 0, 0};
  engine::Ref<anim::Animator> AnimatorComponent;  // own: "Sprinting", "SprintingReverse"; layer 0 polled
  engine::Ref<anim::Animator> WeaponAnimatorComponent;  // the model's: "Fire", "Reload", "Ready", ...
  engine::Ref<anim::Animator> CameraAnimatorComponent;  // the main camera's: "CamIdle", "CamReload...", ...

  // --- inventory flags and ammunition (haveWeapon, cycleSelect, droppable, addsToTotalWeaps and
  // weaponNumber come from fps::WeaponSlot) ---------------------------------------------------------------
  int ammo = 150;            // reserve outside the magazine
  int bulletsLeft = 0;       // in the magazine
  int bulletsPerClip = 30;   // magazine capacity
  int bulletsToReload = 50;  // per reload step: = bulletsPerClip magazine reload, less single-shell
  int maxAmmo = 999;         // reserve cap

  // --- shot, damage and projectiles ------------------------------------------------------------------------
  bool dualAnimation = false;  // alternate "Fire" and "Fire2"
  bool dualAnimationCheck = false;
  int damage = 10;
  float damageAmt = 0;  // of the hit being resolved
  int force = 200;      // push given to a hit body
  float range = 100;
  float rangeAmt = 0;  // of the melee cast being made
  float fireRate = 0.097f;
  int projectileCount = 1;      // pellets per shot
  int hitCount = 0;             // "Flesh" hits of the current shot pass
  int projectilePoolIndex = 0;  // 0: a cast weapon
  float projSpawnForward = 0.5f;
  engine::Ref<engine::GameObject> projectile;  // last spawned
  engine::Ref<physics::Rigidbody> projBody;
  float projectileForce = 0;
  bool pullProjectileForce = false;
  float minimumProjForce = 1.5f;
  float projectileForceAmt = 0;
  float projRotUp = 0, projRotSide = 0;

  // --- pull-and-release (bows, thrown weapons)
  // ---------------------------------------------------------------
  bool fireOnRelease = false;
  bool fireOnReleaseState = false;  // a pull is in progress
  bool doReleaseFire = false;       // released: the next fire check fires
  bool doCamReleaseAnim1 = false, doCamReleaseAnim2 = false;
  float CamReleaseAnim1speed = 1, CamReleaseAnim2speed = 1;
  bool doCamPullAnim1 = false, doCamPullAnim2 = false;
  float CamPullAnim1speed = 1, CamPullAnim2speed = 1;
  bool useWeaponKick = true;
  float pullTime = 0.5f;
  float pullTimer = 0.5f;
  float releaseTime = 0.5f;
  float releaseTimer = 0.5f;
  float maxHoldTime = 3;
  float fireHoldTimer = 0;
  float fireHoldMult = 0;  // pull fraction
  float pullBackAmt = 0;
  bool pullAnimState = false, releaseAnimState = false;
  float fuseTime = 2;

  // --- fire modes and kind switches ------------------------------------------------------------------------
  bool fireModeSelectable = false;
  bool fireModeState = false;  // the fire-mode input was released since the last switch
  bool semiAuto = false;
  bool semiState = false;  // a semi-automatic shot was fired for the current press
  bool burstFire = false;
  bool burstAndAuto = false;  // the mode switch cycles semi → burst → auto
  int burstShots = 3;
  bool burstState = false;
  int burstShotsFired = 0;
  bool burstHold = false;    // a burst was started for the current press
  bool silentShots = false;  // the last shot alerts nobody
  bool initialSilentShots = false;
  bool fireableUnderwater = true;
  bool waterFireState = false;
  bool unarmed = false;
  bool doReload = true;  // has a magazine; false: every shot takes one from `ammo`
  bool nonReloadWeapon = false;

  // --- melee and crosshair ---------------------------------------------------------------------------------
  bool swingSide = false;
  float shootStartTime = -16;  // time of the last shot
  bool showAimingCrosshair = true, showZoomedCrosshair = false;
  float meleeSwingDelay = 0;  // above 0: a melee weapon
  float tpMeleeSwingDelay = 1;
  bool offhandMeleeAttack = false;  // the melee input strikes with this gun
  float meleeAttackTime = 0.3f;
  float offhandMeleeDelay = 0.15f;
  float offhandMeleeRange = 1.5f;
  float offhandMeleeDamage = 100;
  bool allowDownwardMelee = true;
  bool meleeIfNoAmmo = false;
  float lastMeleeTime = 0;
  bool meleeBlendState = false;
  bool meleeActive = false;  // a strike is in progress

  // --- view-model, zoom and block settings (framework, except where noted) --------------------------------
  float verticalDZUpper = 31, verticalDZLower = 12, horizontalDZ = 48;
  bool canZoom = true, zoomIsBlock = false, canJumpZoom = false, hitCancelsBlock = true, slomoBackstab = true;
  float blockDefenseAmt = 0.5f, blockCoverage = 0.45f;
  bool onlyBlockMelee = false, shootFromBlock = false;
  float zoomFOV = 55, zoomFOVTp = 0, zoomFOVDz = 53, zoomSensitivity = 0.3f;
  bool fpZoomForTp = false, dropWillDupe = false;
  float unzoomXPosition = -0.02f, unzoomYPosition = 0.0127f, unzoomZPosition = 0;
  float zoomXPosition = -0.07f, zoomYPosition = 0.032f, zoomZPosition = 0;
  float blockRoll = 30;
  float backstabXPosition = -0.07f, backstabYPosition = 0.032f, backstabZPosition = 0, backstabRoll = 30;
  float weapRollAmt = 1, rollAngleVel = 0, weapRollAmtSmoothed = 0, strafeSmoothed = 0;  // roll state
  float crouchWalkYPosition = -0.01f, crouchYPosition = -0.005f, crouchXPosition = -0.005f,
        walkYPosition = -0.008f;
  float sprintXPosition = 0.075f, sprintYPosition = 0.0075f, sprintZPosition = 0;
  math::Vec3 walkBobAngles{1, 1, 1}, walkBobPosition{1, 1, 1}, sprintBobAngles{1, 1, 1},
      sprintBobPosition{1, 1, 1}, zoomBobAngles{1, 1, 1}, zoomBobPosition{1, 1, 1}, crouchBobAngles{1, 1, 1},
      crouchBobPosition{1, 1, 1}, proneBobAngles{1, 1, 1}, proneBobPosition{1, 1, 1};
  float swayAmountUnzoomed = 1, swayAmountZoomed = 1, idleSwayAmt = 1, swimIdleSwayAmt = 1,
        zoomIdleSwayAmt = 1;
  bool PistolSprintAnim = false;  // read here: pistol recovery time and pistol camera reload
  bool verticalWeapon = false;
  bool hideAnimState = false;  // read here: the weapon is being hidden
  float rollRot = 0, rollNeutralAngle = 0, initialRollAngle = 0;
  float rollSwayAmt = 30, strafeRoll = 0.5f;
  float strafeSideUnzoom = 0.5f, strafeSideZoom = 0.2f, strafeSideSprint = 0.2f;
  int tpWeaponAnimType = 0;  // 6 bow body animation, 7 throwing body animation
  bool tpUseShotgunAnims = false;
  bool tpOffhandMeleeIsBash = false;
  float tpSwingTimeL = 0.14f, tpSwingTimeR = 0.25f;

  // --- casting, aim angles and sprint state ----------------------------------------------------------------
  int bulletMask = 0;  // layers hit by shot and melee casts (a 32-bit layer set)
  int liquidMask = 0;  // bulletMask without layer 18: the cast that continues under water
  math::Vec3 gunAngleVel{0, 0, 0};
  math::Vec3 gunAnglesTarget{0, 0, 0};
  math::Vec3 gunAngles{0, 0, 0};  // the weapon object's local rotation angles
  bool canShoot = true;           // cleared in the sprint pose and while climbing
  bool shooting = false;          // a shot within the last 0.2 s
  bool sprintAnimState = false;
  bool sprintState = false;  // the weapon has left the sprint pose
  float recoveryTime = 0;    // when it left it
  float horizontal = 0, vertical = 0;

  // --- reload and readiness --------------------------------------------------------------------------------
  int bulletsNeeded = 0;
  int bulletsReloaded = 0;  // inserted in the current single-shell reload
  float reloadTime = 1.75f;
  float reloadStartTime = 0;
  bool reloadState = false;
  bool sprintReloadState = false;  // blocks the early completion of a cancelled reload
  float reloadEndTime = 0;         // time of the last insertion
  float readyTime = 0.6f;
  float offhandThrowReadyMod = 0.4f;
  float readyTimeAmt = 0;  // the ready time in force
  bool isOffhandThrow = false;
  float recoveryTimeAmt = 0;
  float startTime = 0;  // time of selection
  float reloadLastTime = 1.2f;
  float reloadLastStartTime = 0;
  bool lastReload = false;
  bool cantFireState = false;  // fire was released since the last dry-fire click

  // --- shot geometry ---------------------------------------------------------------------------------------
  engine::Ref<engine::GameObject> shotOrigin;  // optional muzzle point
  math::Vec3 origin{0, 0, 0};                  // the shot origin, refreshed every tick
  math::Vec3 direction{0, 0, 0};               // spread direction of the current pellet
  float shotOriginDist = 0.5f;
  render::Ray weaponRay;
  math::Vec3 weaponLookDirection{0, 0, 0};
  math::Vec3 lookDirection{0, 0, 0};

  // --- muzzle flash and light ------------------------------------------------------------------------------
  bool isDualMuzzleFlash = false;
  std::vector<engine::Ref<engine::GameObject>> dualMuzzle;
  engine::Ref<engine::GameObject> muzzleFlash;  // its renderer is the flash
  float muzzleFlashReduction = 6.5f;            // alpha lost per second
  math::Color muzzleFlashColor{1, 1, 1, 0};
  engine::Ref<engine::GameObject> muzzleLightObj;
  float muzzleLightDelay = 0.1f;
  float muzzleLightReduction = 100;  // intensity lost per second
  engine::Ref<render::Renderer> FPmuzzleRenderer;
  engine::Ref<render::Renderer> TPmuzzleRenderer;
  engine::Ref<render::Renderer> muzzleRendererComponent;  // the flash renderer in use this frame
  engine::Ref<render::Light> muzzleLightComponent;
  engine::Ref<render::Renderer> muzzleSmokeComponent;
  engine::Ref<engine::GameObject> thirdPersonSmokePos;
  bool fireActive = false;
  bool muzzActive = true;      // while false in third-person view the effect sequences wait
  bool disableFiring = false;  // no firing in third-person view

  // --- smoke -----------------------------------------------------------------------------------------------
  bool useBarrelSmoke = true;  // overwritten by the quality setting
  int barrelSmokeShots = 0;
  float smokeForward = 0.15f;
  engine::Ref<render::ParticleEmitter> barrelSmokeParticles;
  math::Vec3 barrelSmokeOffset{0, 0, 0};
  int bulletsJustFired = 0;  // consecutive shots
  bool emitBarrelSmoke = false;
  float barrelSmokeTime = 0;
  float barrelSmokeDuration = 0.35f;
  bool barrelSmokeActive = false;
  bool useMuzzleSmoke = true;  // overwritten by the quality setting
  engine::Ref<render::ParticleEmitter> muzzleSmokeParticles;
  math::Vec3 muzzleSmokeOffset{0, 0, 0};
  math::Color muzzleSmokeColor{1, 1, 1, 1};
  float muzzleSmokeAlpha = 0.25f;

  // --- tracers ---------------------------------------------------------------------------------------------
  bool useTracers = true;
  math::Vec3 tracerOffset{0, 0, 0};
  float tracerDist = 0, tracerSwimDist = 0, tracerDistTp = 0;
  math::Vec3 tracerOrigin{0, 0, 0};

  // --- player capsule and weapon shading -------------------------------------------------------------------
  engine::Ref<physics::CharacterController> capsule;  // its radius sizes melee sphere casts
  bool shadeWeapon = false;
  bool manualShadingMode = false;  // `shaded` is decided from outside
  bool shaded = false;
  engine::Ref<engine::GameObject> sunLightObj;  // copied from the WeaponInventory
  math::Vec3 litPos{0, 0, 0};
  engine::Ref<render::Renderer> ignoreMeshShading;
  std::vector<engine::Ref<render::Renderer>> meshRenderers;
  std::vector<WeaponMaterial> tempWeapMaterials;
  std::vector<WeaponMaterial> materialList;  // tinted by shading; built once before the first tick
  float updateInterval = 0.25f;
  float lastUpdate = 0;
  math::Color shadeColor{0, 0, 0, 0};  // copied from the WeaponInventory
  math::Color smoothedColor{1, 1, 1, 1};
  float initSpec = 0, smoothedSpec = 0;

  // --- spread and recoil -----------------------------------------------------------------------------------
  float shotSpread = 0;
  float shotSpreadAmt = 0;
  math::Quat kickRotation{1, 0, 0, 0};
  float kickUp = 7, kickSide = 2, kickRoll = 15;
  bool kickRollState = false;
  float kickUpAmt = 0, kickSideAmt = 0, kickRollAmt = 20;
  float kickBackAmtUnzoom = -0.025f, kickBackAmtZoom = -0.0175f;
  bool useViewClimb = false;
  float viewClimbUp = 1, viewClimbSide = 1, viewClimbRight = 0.75f;
  bool useRecoilIncrease = false;
  int shotsBeforeRecoil = 4;
  float viewKickIncrease = 1.75f;
  float aimDirRecoilIncrease = 2;
  float randZkick = 0;

  // --- shell ejection --------------------------------------------------------------------------------------
  bool spawnShell = false;  // overwritten by the quality setting
  int shellRBPoolIndex = 0;
  engine::Ref<engine::GameObject> shell;
  engine::Ref<engine::GameObject> shell2;
  math::Vec3 shellEjectDirection{0, 0, 0};
  engine::Ref<engine::GameObject> shellEjectPosition, shellEjectPositionZoom, shellEjectPositionTP;
  engine::Ref<engine::GameObject> shellEjectPos;  // the point used for the last shell
  math::Vec3 shellScale{1, 1, 1};
  float shellEjectDelay = 0;
  float shellForce = 0.2f, shellUp = 0.75f, shellSide = 1, shellForward = 0.1f;
  float shellRotateUp = 0.25f, shellRotateSide = 0.25f;
  int shellDuration = 5;

  // --- audio (clips are names in the audio library) --------------------------------------------------------
  std::vector<engine::Ref<audio::AudioSource>> aSources;  // every source of the weapon holder
  engine::Ref<audio::AudioSource> firefx;                 // source 0: shots
  engine::Ref<audio::AudioSource> otherfx;  // source 1: reload, ready, pull, dry-fire and switch sounds
  std::string fireSnd, meleeSnd;
  float fireVol = 0.9f;
  std::string reloadSnd, reloadLastSnd, noammoSnd, readySnd, pullSnd;
  std::string blockSound;
  double nextFireTime = 0, lastFireTime = 0;  // the shot schedule
  double schedulingTime = 0.1;                // look-ahead of the schedule
  double firingPauseMinimumTime = 0.05;       // a longer gap restarts the schedule from now
  engine::Ref<audio::AudioSource> autoFireAsource1, autoFireAsource2;  // sources 0 and 2, alternated
  bool curAutofireAsource = false;
  float firePitch = 0;
  double time = 0;             // clock reading of the current fire check
  double oldTime = 0;          // audio clock sampled while fire is not held
  float oldTimeChecked = 0;    // game time of that sample
  bool audioDisabled = false;  // pacing on game time

  // --- flashlight ------------------------------------------------------------------------------------------
  bool useLight = false;
  engine::Ref<engine::GameObject> lightBaseObj;
  bool flipLightFacing = false;
  bool lightOnState = false;
  bool useZoomSwitch = false;  // the zoom press also toggles the light
  bool lightOn = false;
  engine::Ref<render::Renderer> lightConeMesh;
  engine::Ref<render::Light> spot, point;
  float pointRange2Cam = 8, pointRange1Cam = 0.2f;

  // --- auto-fire -------------------------------------------------------------------------------------------
  bool autoFireMode = false;  // the player's auto-fire setting
  bool autoFire = false;      // the aim ray rests on a "Flesh" body: counts as a held trigger

  // --- hearing ---------------------------------------------------------------------------------------------
  // How far an unsilenced shot is heard by the enemies (NoiseEvents).
  float shotHearingRadius = 80;

  // --- operations ------------------------------------------------------------------------------------------
  // Shells, barrel smoke and muzzle smoke are on exactly at the stored quality level 5.
  void QualitySetting();
  // autoFireMode := the stored auto-fire setting is on (the HUD toggle calls it on the weapon in use).
  void InitAutoFireMode();
  void InitializeWeapon() override;
  void CancelWeaponPull(bool neutralAnim) override;
  bool CheckForReload() override;
  void GiveFullAmmo() override;
  bool IsUnarmed() const override { return unarmed; }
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
  void PlayOther(const std::string& clip);
  void Trigger(anim::Animator* animator, const std::string& name) const;
  void CameraTrigger(float speed, const std::string& name) const;
  void TriggerFireAnimation();
  void SetLight(bool on);
  // WeaponControl.cpp
  // An armed, living player: reload watch, hide and sprint poses, dry fire, fire-mode switch.
  void ArmedControl(float now);
  void PullAndRelease(float now, float dt);
  void GunStrike(float now);
  void FireDispatch(float now);
  void LeaveSprintPose(float now);
  void AutoFireAim();
  // WeaponPresentation.cpp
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
