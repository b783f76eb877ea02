#pragma once
// The parts of a WeaponBehavior, one concern at a time: what the designer authors (...Config) apart from what
// the weapon changes as it runs (...State, RigLinks). Each state part names in brackets the one piece of code
// that writes it: set-up and selection (WeaponBehavior.cpp), per-frame control (WeaponControl.cpp),
// presentation (WeaponPresentation.cpp), firing (WeaponFiring.cpp), hit resolution (WeaponHits.cpp), recoil
// (WeaponRecoil.cpp), reload (WeaponReload.cpp) or effects (WeaponEffects.cpp); other code changes it only
// through the part's member functions. Configuration is written only by content, and by the quality setting
// and the set-up clamp where their comments say so.
//
// Content and scenarios never see the grouping: each Describe... function below lists its section's fields
// flat, under their own names and in the order content knows them, whichever part holds each;
// WeaponBehavior::Describe hands it the parts (engine::TypeBuilder::Nested).
#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/Registry.h"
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

// [SECTION] references --------------------------------------------------------------------------------------

// The weapon's model and the third-person animation controllers, as authored.
struct ModelConfig {
  engine::Ref<anim::Animator> PlayerModelAnim;  // third-person body: "Fire", "OffhandMelee", "SwingLeft", ...
  engine::Ref<anim::Animator> tpPistolAnim;     // "Fire"
  engine::Ref<anim::Animator> tpShotgunAnim;    // "Pump"
  engine::Ref<anim::Animator> tpBowAnim;        // "BowPull", "Release"
  engine::Ref<engine::GameObject> ammoUiObj;
  engine::Ref<engine::GameObject> ammoUiObjShadow;
  engine::Ref<engine::GameObject> weaponDropObj;
  engine::Ref<engine::GameObject> weaponMesh;  // the visible first-person model
};

// The player's framework components, the weapon holder's audio sources and the muzzle's parts, found before
// the first tick and on every selection (set-up and selection).
struct RigLinks {
  engine::Ref<engine::GameObject> playerObj;  // from the CameraRig
  engine::Ref<engine::GameObject> weaponObj;  // the weapon holder, from the CameraRig
  engine::Ref<fps::AmmoReadout> AmmoText1;
  engine::Ref<fps::AmmoReadout> AmmoText2;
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
  engine::Ref<anim::Animator> AnimatorComponent;  // own: "Sprinting", "SprintingReverse"; layer 0 polled
  engine::Ref<anim::Animator> WeaponAnimatorComponent;    // the model's: "Fire", "Reload", "Ready", ...
  engine::Ref<anim::Animator> CameraAnimatorComponent;    // the main camera's: "CamIdle", "CamReload...", ...
  engine::Ref<physics::CharacterController> capsule;      // its radius sizes melee sphere casts
  std::vector<engine::Ref<audio::AudioSource>> aSources;  // every source of the weapon holder
  engine::Ref<audio::AudioSource> firefx;                 // source 0: shots
  engine::Ref<audio::AudioSource> otherfx;  // source 1: reload, ready, pull, dry-fire and switch sounds
  engine::Ref<audio::AudioSource> autoFireAsource1;
  engine::Ref<audio::AudioSource> autoFireAsource2;
  engine::Ref<render::Renderer> FPmuzzleRenderer;
  engine::Ref<render::Light> muzzleLightComponent;
  engine::Ref<render::Renderer> muzzleSmokeComponent;
};

// The model's rest placement, recorded before the first tick, and its third-person shrink (presentation).
struct ModelState {
  math::Vec3 initialWeaponMeshScale{0, 0, 0};
  bool thirdpersonState = false;  // the model is shrunk for third-person view
  math::Vec3 weaponMeshInitalPos{0, 0, 0};

  void RecordRest(const engine::Transform& model) {
    weaponMeshInitalPos = model.localPosition;
    initialWeaponMeshScale = model.localScale;
  }
};

// The references fields, in the order content and scenarios know them.
template <class Builder>
void DescribeReferences(Builder&& b) {
  b.Field("PlayerModelAnim", &ModelConfig::PlayerModelAnim)
      .Field("tpPistolAnim", &ModelConfig::tpPistolAnim)
      .Field("tpShotgunAnim", &ModelConfig::tpShotgunAnim)
      .Field("tpBowAnim", &ModelConfig::tpBowAnim)
      .Field("playerObj", &RigLinks::playerObj)
      .Field("weaponObj", &RigLinks::weaponObj)
      .Field("ammoUiObj", &ModelConfig::ammoUiObj)
      .Field("ammoUiObjShadow", &ModelConfig::ammoUiObjShadow)
      .Field("AmmoText1", &RigLinks::AmmoText1)
      .Field("AmmoText2", &RigLinks::AmmoText2)
      .Field("myTransform", &RigLinks::myTransform)
      .Field("mainCamTransform", &RigLinks::mainCamTransform)
      .Field("FPSWalkerComponent", &RigLinks::FPSWalkerComponent)
      .Field("PlayerWeaponsComponent", &RigLinks::PlayerWeaponsComponent)
      .Field("IronsightsComponent", &RigLinks::IronsightsComponent)
      .Field("FPSPlayerComponent", &RigLinks::FPSPlayerComponent)
      .Field("InputComponent", &RigLinks::InputComponent)
      .Field("MouseLookComponent", &RigLinks::MouseLookComponent)
      .Field("WeaponEffectsComponent", &RigLinks::WeaponEffectsComponent)
      .Field("CameraControlComponent", &RigLinks::CameraControlComponent)
      .Field("WeaponPivotComponent", &RigLinks::WeaponPivotComponent)
      .Field("CamAndWeapAnimsComponent", &RigLinks::CamAndWeapAnimsComponent)
      .Field("PlayerCharacterComponent", &RigLinks::PlayerCharacterComponent)
      .Field("weaponDropObj", &ModelConfig::weaponDropObj)
      .Field("weaponMesh", &ModelConfig::weaponMesh)
      .Field("initialWeaponMeshScale", &ModelState::initialWeaponMeshScale)
      .Field("thirdpersonState", &ModelState::thirdpersonState)
      .Field("weaponMeshInitalPos", &ModelState::weaponMeshInitalPos)
      .Field("AnimatorComponent", &RigLinks::AnimatorComponent)
      .Field("WeaponAnimatorComponent", &RigLinks::WeaponAnimatorComponent)
      .Field("CameraAnimatorComponent", &RigLinks::CameraAnimatorComponent);
}

// [SECTION] inventory flags and ammunition (the flags are fps::WeaponSlot's) --------------------------------

// Magazine and reserve sizes (set-up keeps bulletsToReload within the magazine).
struct AmmoConfig {
  int bulletsPerClip = 30;   // magazine capacity
  int bulletsToReload = 50;  // per reload step: = bulletsPerClip magazine reload, less single-shell
  int maxAmmo = 999;         // reserve cap
};

// Cartridges carried: authored as the starting load, then moved by reloads (reload).
struct AmmoState {
  int ammo = 150;       // reserve outside the magazine
  int bulletsLeft = 0;  // in the magazine

  // A shot's cartridge: from the magazine, or straight from the reserve for a weapon without one.
  void Spend(bool fromMagazine) {
    if (fromMagazine)
      --bulletsLeft;
    else
      --ammo;
  }
  void FillMagazine(const AmmoConfig& c) { bulletsLeft = c.bulletsPerClip; }
  void Fill(const AmmoConfig& c) {
    ammo = std::max(c.maxAmmo, 0);
    bulletsLeft = std::max(c.bulletsPerClip, 0);
  }
  // Set-up keeps an authored load within the weapon's sizes.
  void ClampMagazine(const AmmoConfig& c) {
    bulletsLeft = std::clamp(bulletsLeft, 0, std::max(c.bulletsPerClip, 0));
  }
  void ClampReserve(const AmmoConfig& c) { ammo = std::clamp(ammo, 0, std::max(c.maxAmmo, 0)); }
};

// The ammunition fields, in the order content and scenarios know them.
template <class Builder>
void DescribeAmmunition(Builder&& b) {
  b.Field("ammo", &AmmoState::ammo)
      .Field("bulletsLeft", &AmmoState::bulletsLeft)
      .Field("bulletsPerClip", &AmmoConfig::bulletsPerClip)
      .Field("bulletsToReload", &AmmoConfig::bulletsToReload)
      .Field("maxAmmo", &AmmoConfig::maxAmmo);
}

// [SECTION] shot, damage and projectiles --------------------------------------------------------------------

// What one shot is: rate, pellets, reach, projectile launch and spread.
struct ShotConfig {
  bool dualAnimation = false;  // alternate "Fire" and "Fire2"
  float range = 100;
  float fireRate = 0.097f;
  int projectileCount = 1;      // pellets per shot
  int projectilePoolIndex = 0;  // 0: a cast weapon
  float projSpawnForward = 0.5f;
  float projectileForce = 0;
  bool pullProjectileForce = false;
  float minimumProjForce = 1.5f;
  float projRotUp = 0;
  float projRotSide = 0;
  float shotSpread = 0;
  float aimDirRecoilIncrease = 2;
  float shotHearingRadius = 80;  // how far enemies hear an unsilenced shot (NoiseEvents)
};

// What a hit does.
struct HitConfig {
  int damage = 10;
  int force = 200;  // push given to a hit body
};

// The shot in progress and the ones before it: noise, time, spread, pellet directions, consecutive shots,
// swing side (firing).
struct ShotState {
  bool dualAnimationCheck = false;
  float rangeAmt = 0;                          // of the melee cast being made
  engine::Ref<engine::GameObject> projectile;  // last spawned
  engine::Ref<physics::Rigidbody> projBody;
  float projectileForceAmt = 0;
  bool silentShots = false;  // the last shot alerts nobody
  bool initialSilentShots = false;
  float shootStartTime = -16;  // time of the last shot
  float shotSpreadAmt = 0;
  bool swingSide = false;
  int bulletsJustFired = 0;       // consecutive shots
  math::Vec3 direction{0, 0, 0};  // spread direction of the current pellet
  math::Vec3 lookDirection{0, 0, 0};

  // Before the first tick: no shot yet, the authored spread and silence in force.
  void SetUp(const ShotConfig& c) {
    shootStartTime = -1;
    shotSpreadAmt = c.shotSpread;
    initialSilentShots = silentShots;
  }
  // A pause longer than the fire interval ends the run of consecutive shots.
  void EndRun() { bulletsJustFired = 0; }
};

// The hit being resolved and the hits of the current shot pass (hit resolution).
struct HitState {
  float damageAmt = 0;  // of the hit being resolved
  int hitCount = 0;     // "Flesh" hits of the current shot pass

  void BeginPass() { hitCount = 0; }
};

// The shot, damage and projectiles fields, in the order content and scenarios know them.
template <class Builder>
void DescribeShot(Builder&& b) {
  b.Field("dualAnimation", &ShotConfig::dualAnimation)
      .Field("dualAnimationCheck", &ShotState::dualAnimationCheck)
      .Field("damage", &HitConfig::damage)
      .Field("damageAmt", &HitState::damageAmt)
      .Field("force", &HitConfig::force)
      .Field("range", &ShotConfig::range)
      .Field("rangeAmt", &ShotState::rangeAmt)
      .Field("fireRate", &ShotConfig::fireRate)
      .Field("projectileCount", &ShotConfig::projectileCount)
      .Field("hitCount", &HitState::hitCount)
      .Field("projectilePoolIndex", &ShotConfig::projectilePoolIndex)
      .Field("projSpawnForward", &ShotConfig::projSpawnForward)
      .Field("projectile", &ShotState::projectile)
      .Field("projBody", &ShotState::projBody)
      .Field("projectileForce", &ShotConfig::projectileForce)
      .Field("pullProjectileForce", &ShotConfig::pullProjectileForce)
      .Field("minimumProjForce", &ShotConfig::minimumProjForce)
      .Field("projectileForceAmt", &ShotState::projectileForceAmt)
      .Field("projRotUp", &ShotConfig::projRotUp)
      .Field("projRotSide", &ShotConfig::projRotSide);
}

// [SECTION] pull-and-release (bows, thrown weapons) ---------------------------------------------------------

// Pull-and-release (bows, thrown weapons), as authored.
struct PullConfig {
  bool fireOnRelease = false;
  bool doCamReleaseAnim1 = false;
  bool doCamReleaseAnim2 = false;
  float CamReleaseAnim1speed = 1;
  float CamReleaseAnim2speed = 1;
  bool doCamPullAnim1 = false;
  bool doCamPullAnim2 = false;
  float CamPullAnim1speed = 1;
  float CamPullAnim2speed = 1;
  bool useWeaponKick = true;
  float pullTime = 0.5f;
  float releaseTime = 0.5f;
  float maxHoldTime = 3;
  float pullBackAmt = 0;
  float fuseTime = 2;
};

// The pull in progress (per-frame control).
struct PullState {
  bool fireOnReleaseState = false;  // a pull is in progress
  bool doReleaseFire = false;       // released: the next fire check fires
  float pullTimer = 0.5f;
  float releaseTimer = 0.5f;
  float fireHoldTimer = 0;
  float fireHoldMult = 0;  // pull fraction
  bool pullAnimState = false;
  bool releaseAnimState = false;

  // The pull is abandoned: no pull, no release, nothing held.
  void Cancel() {
    pullAnimState = false;
    releaseAnimState = false;
    fireOnReleaseState = false;
    ResetHold();
  }
  // The shot the release asked for has been fired.
  void ConsumeRelease() { doReleaseFire = false; }
  // A launched projectile has spent the pull.
  void ResetHold() {
    fireHoldTimer = 0;
    fireHoldMult = 0;
  }
};

// The pull-and-release fields, in the order content and scenarios know them.
template <class Builder>
void DescribePull(Builder&& b) {
  b.Field("fireOnRelease", &PullConfig::fireOnRelease)
      .Field("fireOnReleaseState", &PullState::fireOnReleaseState)
      .Field("doReleaseFire", &PullState::doReleaseFire)
      .Field("doCamReleaseAnim1", &PullConfig::doCamReleaseAnim1)
      .Field("doCamReleaseAnim2", &PullConfig::doCamReleaseAnim2)
      .Field("CamReleaseAnim1speed", &PullConfig::CamReleaseAnim1speed)
      .Field("CamReleaseAnim2speed", &PullConfig::CamReleaseAnim2speed)
      .Field("doCamPullAnim1", &PullConfig::doCamPullAnim1)
      .Field("doCamPullAnim2", &PullConfig::doCamPullAnim2)
      .Field("CamPullAnim1speed", &PullConfig::CamPullAnim1speed)
      .Field("CamPullAnim2speed", &PullConfig::CamPullAnim2speed)
      .Field("useWeaponKick", &PullConfig::useWeaponKick)
      .Field("pullTime", &PullConfig::pullTime)
      .Field("pullTimer", &PullState::pullTimer)
      .Field("releaseTime", &PullConfig::releaseTime)
      .Field("releaseTimer", &PullState::releaseTimer)
      .Field("maxHoldTime", &PullConfig::maxHoldTime)
      .Field("fireHoldTimer", &PullState::fireHoldTimer)
      .Field("fireHoldMult", &PullState::fireHoldMult)
      .Field("pullBackAmt", &PullConfig::pullBackAmt)
      .Field("pullAnimState", &PullState::pullAnimState)
      .Field("releaseAnimState", &PullState::releaseAnimState)
      .Field("fuseTime", &PullConfig::fuseTime);
}

// [SECTION] fire modes and kind switches --------------------------------------------------------------------

// Which fire modes the weapon has and what kind of weapon it is.
struct ModeConfig {
  bool fireModeSelectable = false;
  bool burstAndAuto = false;  // the mode switch cycles semi → burst → auto
  int burstShots = 3;
  bool fireableUnderwater = true;
  bool unarmed = false;
  bool doReload = true;  // has a magazine; false: every shot takes one from `ammo`
  bool nonReloadWeapon = false;
};

// The fire mode in force (authored as the starting mode) and the trigger latches (per-frame control).
struct ModeState {
  bool fireModeState = false;  // the fire-mode input was released since the last switch
  bool semiAuto = false;
  bool semiState = false;  // a semi-automatic shot was fired for the current press
  bool burstFire = false;
  bool burstState = false;
  int burstShotsFired = 0;
  bool burstHold = false;  // a burst was started for the current press
  bool waterFireState = false;
  bool cantFireState = false;  // fire was released since the last dry-fire click

  void EndBurst() {
    burstState = false;
    burstShotsFired = 0;
  }
  void CountBurstShot() {
    if (burstFire) ++burstShotsFired;
  }
  // The dry click under water was played for this press.
  void ClickedUnderWater() {
    cantFireState = false;
    waterFireState = true;
  }
};

// The fire modes and kind switches fields, in the order content and scenarios know them.
template <class Builder>
void DescribeFireModes(Builder&& b) {
  b.Field("fireModeSelectable", &ModeConfig::fireModeSelectable)
      .Field("fireModeState", &ModeState::fireModeState)
      .Field("semiAuto", &ModeState::semiAuto)
      .Field("semiState", &ModeState::semiState)
      .Field("burstFire", &ModeState::burstFire)
      .Field("burstAndAuto", &ModeConfig::burstAndAuto)
      .Field("burstShots", &ModeConfig::burstShots)
      .Field("burstState", &ModeState::burstState)
      .Field("burstShotsFired", &ModeState::burstShotsFired)
      .Field("burstHold", &ModeState::burstHold)
      .Field("silentShots", &ShotState::silentShots)
      .Field("initialSilentShots", &ShotState::initialSilentShots)
      .Field("fireableUnderwater", &ModeConfig::fireableUnderwater)
      .Field("waterFireState", &ModeState::waterFireState)
      .Field("unarmed", &ModeConfig::unarmed)
      .Field("doReload", &ModeConfig::doReload)
      .Field("nonReloadWeapon", &ModeConfig::nonReloadWeapon);
}

// [SECTION] melee and crosshair -----------------------------------------------------------------------------

// Melee swings and strikes, and the crosshair.
struct MeleeConfig {
  bool showAimingCrosshair = true;
  bool showZoomedCrosshair = false;
  float meleeSwingDelay = 0;  // above 0: a melee weapon
  float tpMeleeSwingDelay = 1;
  bool offhandMeleeAttack = false;  // the melee input strikes with this gun
  float meleeAttackTime = 0.3f;
  float offhandMeleeDelay = 0.15f;
  float offhandMeleeRange = 1.5f;
  float offhandMeleeDamage = 100;
  bool allowDownwardMelee = true;
  bool meleeIfNoAmmo = false;
};

// The strike in progress (per-frame control).
struct MeleeState {
  float lastMeleeTime = 0;
  bool meleeBlendState = false;
  bool meleeActive = false;  // a strike is in progress
};

// The melee and crosshair fields, in the order content and scenarios know them.
template <class Builder>
void DescribeMelee(Builder&& b) {
  b.Field("swingSide", &ShotState::swingSide)
      .Field("shootStartTime", &ShotState::shootStartTime)
      .Field("showAimingCrosshair", &MeleeConfig::showAimingCrosshair)
      .Field("showZoomedCrosshair", &MeleeConfig::showZoomedCrosshair)
      .Field("meleeSwingDelay", &MeleeConfig::meleeSwingDelay)
      .Field("tpMeleeSwingDelay", &MeleeConfig::tpMeleeSwingDelay)
      .Field("offhandMeleeAttack", &MeleeConfig::offhandMeleeAttack)
      .Field("meleeAttackTime", &MeleeConfig::meleeAttackTime)
      .Field("offhandMeleeDelay", &MeleeConfig::offhandMeleeDelay)
      .Field("offhandMeleeRange", &MeleeConfig::offhandMeleeRange)
      .Field("offhandMeleeDamage", &MeleeConfig::offhandMeleeDamage)
      .Field("allowDownwardMelee", &MeleeConfig::allowDownwardMelee)
      .Field("meleeIfNoAmmo", &MeleeConfig::meleeIfNoAmmo)
      .Field("lastMeleeTime", &MeleeState::lastMeleeTime)
      .Field("meleeBlendState", &MeleeState::meleeBlendState)
      .Field("meleeActive", &MeleeState::meleeActive);
}

// [SECTION] view-model, zoom and block settings -------------------------------------------------------------

// View-model, zoom and block settings: framework configuration the view model, pivot and camera read
// (GetFrameworkConfig), and the few the weapon reads itself.
struct ViewModelConfig {
  float verticalDZUpper = 31;
  float verticalDZLower = 12;
  float horizontalDZ = 48;
  bool canZoom = true;
  bool zoomIsBlock = false;
  bool canJumpZoom = false;
  bool hitCancelsBlock = true;
  bool slomoBackstab = true;
  float blockDefenseAmt = 0.5f;
  float blockCoverage = 0.45f;
  bool onlyBlockMelee = false;
  bool shootFromBlock = false;
  float zoomFOV = 55;
  float zoomFOVTp = 0;
  float zoomFOVDz = 53;
  float zoomSensitivity = 0.3f;
  bool fpZoomForTp = false;
  bool dropWillDupe = false;
  float unzoomXPosition = -0.02f;
  float unzoomYPosition = 0.0127f;
  float unzoomZPosition = 0;
  float zoomXPosition = -0.07f;
  float zoomYPosition = 0.032f;
  float zoomZPosition = 0;
  float blockRoll = 30;
  float backstabXPosition = -0.07f;
  float backstabYPosition = 0.032f;
  float backstabZPosition = 0;
  float backstabRoll = 30;
  float crouchWalkYPosition = -0.01f;
  float crouchYPosition = -0.005f;
  float crouchXPosition = -0.005f;
  float walkYPosition = -0.008f;
  float sprintXPosition = 0.075f;
  float sprintYPosition = 0.0075f;
  float sprintZPosition = 0;
  math::Vec3 walkBobAngles{1, 1, 1};
  math::Vec3 walkBobPosition{1, 1, 1};
  math::Vec3 sprintBobAngles{1, 1, 1};
  math::Vec3 sprintBobPosition{1, 1, 1};
  math::Vec3 zoomBobAngles{1, 1, 1};
  math::Vec3 zoomBobPosition{1, 1, 1};
  math::Vec3 crouchBobAngles{1, 1, 1};
  math::Vec3 crouchBobPosition{1, 1, 1};
  math::Vec3 proneBobAngles{1, 1, 1};
  math::Vec3 proneBobPosition{1, 1, 1};
  float swayAmountUnzoomed = 1;
  float swayAmountZoomed = 1;
  float idleSwayAmt = 1;
  float swimIdleSwayAmt = 1;
  float zoomIdleSwayAmt = 1;
  bool PistolSprintAnim = false;  // read here: pistol recovery time and pistol camera reload
  bool verticalWeapon = false;
  float rollSwayAmt = 30;
  float strafeRoll = 0.5f;
  float strafeSideUnzoom = 0.5f;
  float strafeSideZoom = 0.2f;
  float strafeSideSprint = 0.2f;
  int tpWeaponAnimType = 0;  // 6 bow body animation, 7 throwing body animation
  bool tpUseShotgunAnims = false;
  bool tpOffhandMeleeIsBash = false;
  float tpSwingTimeL = 0.14f;
  float tpSwingTimeR = 0.25f;
};

// The late tick's model roll (recoil).
struct RollState {
  float weapRollAmt = 1;
  float rollAngleVel = 0;
  float weapRollAmtSmoothed = 0;
  float strafeSmoothed = 0;
  float rollRot = 0;
  float rollNeutralAngle = 0;
  float initialRollAngle = 0;

  void RecordRest(float rollAngle) { initialRollAngle = rollAngle; }
};

// The weapon's pose, whether it may shoot, and the ray it points along this frame (per-frame control).
struct PoseState {
  bool hideAnimState = false;  // read here: the weapon is being hidden
  bool canShoot = true;        // cleared in the sprint pose and while climbing
  bool shooting = false;       // a shot within the last 0.2 s
  bool sprintAnimState = false;
  bool sprintState = false;  // the weapon has left the sprint pose
  float recoveryTime = 0;    // when it left it
  float horizontal = 0;
  float vertical = 0;
  render::Ray weaponRay;
  math::Vec3 weaponLookDirection{0, 0, 0};

  // A shot was fired now; the control clears `shooting` 0.2 s later.
  void NoteShot() { shooting = true; }
};

// The view-model, zoom and block settings fields, in the order content and scenarios know them.
template <class Builder>
void DescribeViewModel(Builder&& b) {
  b.Field("verticalDZUpper", &ViewModelConfig::verticalDZUpper)
      .Field("verticalDZLower", &ViewModelConfig::verticalDZLower)
      .Field("horizontalDZ", &ViewModelConfig::horizontalDZ)
      .Field("canZoom", &ViewModelConfig::canZoom)
      .Field("zoomIsBlock", &ViewModelConfig::zoomIsBlock)
      .Field("canJumpZoom", &ViewModelConfig::canJumpZoom)
      .Field("hitCancelsBlock", &ViewModelConfig::hitCancelsBlock)
      .Field("slomoBackstab", &ViewModelConfig::slomoBackstab)
      .Field("blockDefenseAmt", &ViewModelConfig::blockDefenseAmt)
      .Field("blockCoverage", &ViewModelConfig::blockCoverage)
      .Field("onlyBlockMelee", &ViewModelConfig::onlyBlockMelee)
      .Field("shootFromBlock", &ViewModelConfig::shootFromBlock)
      .Field("zoomFOV", &ViewModelConfig::zoomFOV)
      .Field("zoomFOVTp", &ViewModelConfig::zoomFOVTp)
      .Field("zoomFOVDz", &ViewModelConfig::zoomFOVDz)
      .Field("zoomSensitivity", &ViewModelConfig::zoomSensitivity)
      .Field("fpZoomForTp", &ViewModelConfig::fpZoomForTp)
      .Field("dropWillDupe", &ViewModelConfig::dropWillDupe)
      .Field("unzoomXPosition", &ViewModelConfig::unzoomXPosition)
      .Field("unzoomYPosition", &ViewModelConfig::unzoomYPosition)
      .Field("unzoomZPosition", &ViewModelConfig::unzoomZPosition)
      .Field("zoomXPosition", &ViewModelConfig::zoomXPosition)
      .Field("zoomYPosition", &ViewModelConfig::zoomYPosition)
      .Field("zoomZPosition", &ViewModelConfig::zoomZPosition)
      .Field("blockRoll", &ViewModelConfig::blockRoll)
      .Field("backstabXPosition", &ViewModelConfig::backstabXPosition)
      .Field("backstabYPosition", &ViewModelConfig::backstabYPosition)
      .Field("backstabZPosition", &ViewModelConfig::backstabZPosition)
      .Field("backstabRoll", &ViewModelConfig::backstabRoll)
      .Field("weapRollAmt", &RollState::weapRollAmt)
      .Field("rollAngleVel", &RollState::rollAngleVel)
      .Field("weapRollAmtSmoothed", &RollState::weapRollAmtSmoothed)
      .Field("strafeSmoothed", &RollState::strafeSmoothed)
      .Field("crouchWalkYPosition", &ViewModelConfig::crouchWalkYPosition)
      .Field("crouchYPosition", &ViewModelConfig::crouchYPosition)
      .Field("crouchXPosition", &ViewModelConfig::crouchXPosition)
      .Field("walkYPosition", &ViewModelConfig::walkYPosition)
      .Field("sprintXPosition", &ViewModelConfig::sprintXPosition)
      .Field("sprintYPosition", &ViewModelConfig::sprintYPosition)
      .Field("sprintZPosition", &ViewModelConfig::sprintZPosition)
      .Field("walkBobAngles", &ViewModelConfig::walkBobAngles)
      .Field("walkBobPosition", &ViewModelConfig::walkBobPosition)
      .Field("sprintBobAngles", &ViewModelConfig::sprintBobAngles)
      .Field("sprintBobPosition", &ViewModelConfig::sprintBobPosition)
      .Field("zoomBobAngles", &ViewModelConfig::zoomBobAngles)
      .Field("zoomBobPosition", &ViewModelConfig::zoomBobPosition)
      .Field("crouchBobAngles", &ViewModelConfig::crouchBobAngles)
      .Field("crouchBobPosition", &ViewModelConfig::crouchBobPosition)
      .Field("proneBobAngles", &ViewModelConfig::proneBobAngles)
      .Field("proneBobPosition", &ViewModelConfig::proneBobPosition)
      .Field("swayAmountUnzoomed", &ViewModelConfig::swayAmountUnzoomed)
      .Field("swayAmountZoomed", &ViewModelConfig::swayAmountZoomed)
      .Field("idleSwayAmt", &ViewModelConfig::idleSwayAmt)
      .Field("swimIdleSwayAmt", &ViewModelConfig::swimIdleSwayAmt)
      .Field("zoomIdleSwayAmt", &ViewModelConfig::zoomIdleSwayAmt)
      .Field("PistolSprintAnim", &ViewModelConfig::PistolSprintAnim)
      .Field("verticalWeapon", &ViewModelConfig::verticalWeapon)
      .Field("hideAnimState", &PoseState::hideAnimState)
      .Field("rollRot", &RollState::rollRot)
      .Field("rollNeutralAngle", &RollState::rollNeutralAngle)
      .Field("initialRollAngle", &RollState::initialRollAngle)
      .Field("rollSwayAmt", &ViewModelConfig::rollSwayAmt)
      .Field("strafeRoll", &ViewModelConfig::strafeRoll)
      .Field("strafeSideUnzoom", &ViewModelConfig::strafeSideUnzoom)
      .Field("strafeSideZoom", &ViewModelConfig::strafeSideZoom)
      .Field("strafeSideSprint", &ViewModelConfig::strafeSideSprint)
      .Field("tpWeaponAnimType", &ViewModelConfig::tpWeaponAnimType)
      .Field("tpUseShotgunAnims", &ViewModelConfig::tpUseShotgunAnims)
      .Field("tpOffhandMeleeIsBash", &ViewModelConfig::tpOffhandMeleeIsBash)
      .Field("tpSwingTimeL", &ViewModelConfig::tpSwingTimeL)
      .Field("tpSwingTimeR", &ViewModelConfig::tpSwingTimeR);
}

// [SECTION] casting, aim angles and sprint state ------------------------------------------------------------

// What the casts hit and where the weapon points at rest.
struct AimConfig {
  int bulletMask = 0;  // layers hit by shot and melee casts (a 32-bit layer set)
  math::Vec3 gunAnglesTarget{0, 0, 0};
};

// The under-water cast's mask and the weapon's smoothed aim angles (presentation).
struct AimState {
  int liquidMask = 0;  // bulletMask without layer 18: the cast that continues under water
  math::Vec3 gunAngleVel{0, 0, 0};
  math::Vec3 gunAngles{0, 0, 0};  // the weapon object's local rotation angles

  // The mask of the cast that continues under a water surface: the shot mask without layer 18.
  void SetUp(const AimConfig& c) {
    liquidMask = static_cast<int>(static_cast<unsigned>(c.bulletMask) & ~0x40000u);
  }
  // The weapon back at its rest angles (the caller applies them to the weapon's object).
  void Rest(const AimConfig& c) { gunAngles = c.gunAnglesTarget; }
};

// The casting, aim angles and sprint state fields, in the order content and scenarios know them.
template <class Builder>
void DescribeAim(Builder&& b) {
  b.Field("bulletMask", &AimConfig::bulletMask)
      .Field("liquidMask", &AimState::liquidMask)
      .Field("gunAngleVel", &AimState::gunAngleVel)
      .Field("gunAnglesTarget", &AimConfig::gunAnglesTarget)
      .Field("gunAngles", &AimState::gunAngles)
      .Field("canShoot", &PoseState::canShoot)
      .Field("shooting", &PoseState::shooting)
      .Field("sprintAnimState", &PoseState::sprintAnimState)
      .Field("sprintState", &PoseState::sprintState)
      .Field("recoveryTime", &PoseState::recoveryTime)
      .Field("horizontal", &PoseState::horizontal)
      .Field("vertical", &PoseState::vertical);
}

// [SECTION] reload and readiness ----------------------------------------------------------------------------

// Reload and readiness times.
struct ReloadConfig {
  float reloadTime = 1.75f;
  bool reloadState = false;
  float readyTime = 0.6f;
  float offhandThrowReadyMod = 0.4f;
  float reloadLastTime = 1.2f;
};

// The reload in progress (reload).
struct ReloadState {
  int bulletsNeeded = 0;
  int bulletsReloaded = 0;  // inserted in the current single-shell reload
  float reloadStartTime = 0;
  bool sprintReloadState = false;  // blocks the early completion of a cancelled reload
  float reloadEndTime = 0;         // time of the last insertion
  float reloadLastStartTime = 0;
  bool lastReload = false;

  // A shot interrupts a shell-by-shell reload: its count starts over.
  void Interrupt() {
    bulletsReloaded = 0;
    reloadStartTime = reloadEndTime = reloadLastStartTime = -16;
  }
  void SetSprintReloadState(bool on) { sprintReloadState = on; }
  // Whether the last step of a reload is still running at `now`.
  void WatchLastStep(float now, float reloadLastTime) {
    lastReload = now < reloadLastStartTime + reloadLastTime;
  }
};

// When the selected weapon may fire (set-up and selection).
struct ReadyState {
  float readyTimeAmt = 0;  // the ready time in force
  bool isOffhandThrow = false;
  float recoveryTimeAmt = 0;
  float startTime = 0;  // time of selection

  void SetReadyTime(float seconds) { readyTimeAmt = seconds; }
};

// The reload and readiness fields, in the order content and scenarios know them.
template <class Builder>
void DescribeReload(Builder&& b) {
  b.Field("bulletsNeeded", &ReloadState::bulletsNeeded)
      .Field("bulletsReloaded", &ReloadState::bulletsReloaded)
      .Field("reloadTime", &ReloadConfig::reloadTime)
      .Field("reloadStartTime", &ReloadState::reloadStartTime)
      .Field("reloadState", &ReloadConfig::reloadState)
      .Field("sprintReloadState", &ReloadState::sprintReloadState)
      .Field("reloadEndTime", &ReloadState::reloadEndTime)
      .Field("readyTime", &ReloadConfig::readyTime)
      .Field("offhandThrowReadyMod", &ReloadConfig::offhandThrowReadyMod)
      .Field("readyTimeAmt", &ReadyState::readyTimeAmt)
      .Field("isOffhandThrow", &ReadyState::isOffhandThrow)
      .Field("recoveryTimeAmt", &ReadyState::recoveryTimeAmt)
      .Field("startTime", &ReadyState::startTime)
      .Field("reloadLastTime", &ReloadConfig::reloadLastTime)
      .Field("reloadLastStartTime", &ReloadState::reloadLastStartTime)
      .Field("lastReload", &ReloadState::lastReload)
      .Field("cantFireState", &ModeState::cantFireState);
}

// [SECTION] shot geometry -----------------------------------------------------------------------------------

// Where shots start.
struct GeometryConfig {
  engine::Ref<engine::GameObject> shotOrigin;  // optional muzzle point
  float shotOriginDist = 0.5f;
};

// This frame's shot origin (presentation).
struct GeometryState {
  math::Vec3 origin{0, 0, 0};  // the shot origin, refreshed every tick
};

// The shot geometry fields, in the order content and scenarios know them.
template <class Builder>
void DescribeShotGeometry(Builder&& b) {
  b.Field("shotOrigin", &GeometryConfig::shotOrigin)
      .Field("origin", &GeometryState::origin)
      .Field("direction", &ShotState::direction)
      .Field("shotOriginDist", &GeometryConfig::shotOriginDist)
      .Field("weaponLookDirection", &PoseState::weaponLookDirection)
      .Field("lookDirection", &ShotState::lookDirection);
}

// [SECTION] muzzle flash and light --------------------------------------------------------------------------

// The muzzle flash and light, as authored.
struct MuzzleConfig {
  bool isDualMuzzleFlash = false;
  std::vector<engine::Ref<engine::GameObject>> dualMuzzle;
  engine::Ref<engine::GameObject> muzzleFlash;  // its renderer is the flash
  engine::Ref<engine::GameObject> muzzleLightObj;
  float muzzleLightDelay = 0.1f;
  float muzzleLightReduction = 100;  // intensity lost per second
  engine::Ref<render::Renderer> TPmuzzleRenderer;
  engine::Ref<engine::GameObject> thirdPersonSmokePos;
  bool fireActive = false;
  bool disableFiring = false;  // no firing in third-person view
};

// The flash's fade and tint, the renderer showing it, and whether the effect sequences may run
// (presentation).
struct MuzzleState {
  float muzzleFlashReduction = 6.5f;  // alpha lost per second
  math::Color muzzleFlashColor{1, 1, 1, 0};
  engine::Ref<render::Renderer> muzzleRendererComponent;  // the flash renderer in use this frame
  bool muzzActive = true;  // while false in third-person view the effect sequences wait

  void FadeAt(float alphaPerSecond) { muzzleFlashReduction = alphaPerSecond; }
  void Tint(math::Color color) { muzzleFlashColor = color; }
  void AllowEffects() { muzzActive = true; }
};

// The muzzle flash and light fields, in the order content and scenarios know them.
template <class Builder>
void DescribeMuzzle(Builder&& b) {
  b.Field("isDualMuzzleFlash", &MuzzleConfig::isDualMuzzleFlash)
      .Field("dualMuzzle", &MuzzleConfig::dualMuzzle)
      .Field("muzzleFlash", &MuzzleConfig::muzzleFlash)
      .Field("muzzleFlashReduction", &MuzzleState::muzzleFlashReduction)
      .Field("muzzleFlashColor", &MuzzleState::muzzleFlashColor)
      .Field("muzzleLightObj", &MuzzleConfig::muzzleLightObj)
      .Field("muzzleLightDelay", &MuzzleConfig::muzzleLightDelay)
      .Field("muzzleLightReduction", &MuzzleConfig::muzzleLightReduction)
      .Field("FPmuzzleRenderer", &RigLinks::FPmuzzleRenderer)
      .Field("TPmuzzleRenderer", &MuzzleConfig::TPmuzzleRenderer)
      .Field("muzzleRendererComponent", &MuzzleState::muzzleRendererComponent)
      .Field("muzzleLightComponent", &RigLinks::muzzleLightComponent)
      .Field("muzzleSmokeComponent", &RigLinks::muzzleSmokeComponent)
      .Field("thirdPersonSmokePos", &MuzzleConfig::thirdPersonSmokePos)
      .Field("fireActive", &MuzzleConfig::fireActive)
      .Field("muzzActive", &MuzzleState::muzzActive)
      .Field("disableFiring", &MuzzleConfig::disableFiring);
}

// [SECTION] smoke -------------------------------------------------------------------------------------------

// Barrel and muzzle smoke (the two switches follow the quality setting).
struct SmokeConfig {
  bool useBarrelSmoke = true;  // overwritten by the quality setting
  int barrelSmokeShots = 0;
  float smokeForward = 0.15f;
  engine::Ref<render::ParticleEmitter> barrelSmokeParticles;
  math::Vec3 barrelSmokeOffset{0, 0, 0};
  float barrelSmokeDuration = 0.35f;
  bool useMuzzleSmoke = true;  // overwritten by the quality setting
  engine::Ref<render::ParticleEmitter> muzzleSmokeParticles;
  math::Vec3 muzzleSmokeOffset{0, 0, 0};
  float muzzleSmokeAlpha = 0.25f;
};

// The smoke the shots started (effects).
struct SmokeState {
  bool emitBarrelSmoke = false;
  float barrelSmokeTime = 0;
  bool barrelSmokeActive = false;
  math::Color muzzleSmokeColor{1, 1, 1, 1};
};

// The smoke fields, in the order content and scenarios know them.
template <class Builder>
void DescribeSmoke(Builder&& b) {
  b.Field("useBarrelSmoke", &SmokeConfig::useBarrelSmoke)
      .Field("barrelSmokeShots", &SmokeConfig::barrelSmokeShots)
      .Field("smokeForward", &SmokeConfig::smokeForward)
      .Field("barrelSmokeParticles", &SmokeConfig::barrelSmokeParticles)
      .Field("barrelSmokeOffset", &SmokeConfig::barrelSmokeOffset)
      .Field("bulletsJustFired", &ShotState::bulletsJustFired)
      .Field("emitBarrelSmoke", &SmokeState::emitBarrelSmoke)
      .Field("barrelSmokeTime", &SmokeState::barrelSmokeTime)
      .Field("barrelSmokeDuration", &SmokeConfig::barrelSmokeDuration)
      .Field("barrelSmokeActive", &SmokeState::barrelSmokeActive)
      .Field("useMuzzleSmoke", &SmokeConfig::useMuzzleSmoke)
      .Field("muzzleSmokeParticles", &SmokeConfig::muzzleSmokeParticles)
      .Field("muzzleSmokeOffset", &SmokeConfig::muzzleSmokeOffset)
      .Field("muzzleSmokeColor", &SmokeState::muzzleSmokeColor)
      .Field("muzzleSmokeAlpha", &SmokeConfig::muzzleSmokeAlpha);
}

// [SECTION] tracers -----------------------------------------------------------------------------------------

// Tracers.
struct TracerConfig {
  bool useTracers = true;
  math::Vec3 tracerOffset{0, 0, 0};
  float tracerDist = 0;
  float tracerSwimDist = 0;
  float tracerDistTp = 0;
};

// The last tracer (effects).
struct TracerState {
  math::Vec3 tracerOrigin{0, 0, 0};
};

// The tracers fields, in the order content and scenarios know them.
template <class Builder>
void DescribeTracers(Builder&& b) {
  b.Field("useTracers", &TracerConfig::useTracers)
      .Field("tracerOffset", &TracerConfig::tracerOffset)
      .Field("tracerDist", &TracerConfig::tracerDist)
      .Field("tracerSwimDist", &TracerConfig::tracerSwimDist)
      .Field("tracerDistTp", &TracerConfig::tracerDistTp)
      .Field("tracerOrigin", &TracerState::tracerOrigin);
}

// [SECTION] player capsule and weapon shading ---------------------------------------------------------------

// Darkening the model in shadow.
struct ShadingConfig {
  bool shadeWeapon = false;
  bool manualShadingMode = false;  // `shaded` is decided from outside
  engine::Ref<render::Renderer> ignoreMeshShading;
  float updateInterval = 0.25f;
};

// The model's shading: what it tints and how far it has got (presentation).
struct ShadingState {
  bool shaded = false;
  engine::Ref<engine::GameObject> sunLightObj;  // copied from the WeaponInventory
  math::Vec3 litPos{0, 0, 0};
  std::vector<engine::Ref<render::Renderer>> meshRenderers;
  std::vector<WeaponMaterial> tempWeapMaterials;
  std::vector<WeaponMaterial> materialList;  // tinted by shading; built once before the first tick
  float lastUpdate = 0;
  math::Color shadeColor{0, 0, 0, 0};  // copied from the WeaponInventory
  math::Color smoothedColor{1, 1, 1, 1};
  float initSpec = 0;
  float smoothedSpec = 0;
};

// The player capsule and weapon shading fields, in the order content and scenarios know them.
template <class Builder>
void DescribeShading(Builder&& b) {
  b.Field("capsule", &RigLinks::capsule)
      .Field("shadeWeapon", &ShadingConfig::shadeWeapon)
      .Field("manualShadingMode", &ShadingConfig::manualShadingMode)
      .Field("shaded", &ShadingState::shaded)
      .Field("sunLightObj", &ShadingState::sunLightObj)
      .Field("litPos", &ShadingState::litPos)
      .Field("ignoreMeshShading", &ShadingConfig::ignoreMeshShading)
      .Field("meshRenderers", &ShadingState::meshRenderers)
      .Field("tempWeapMaterials", &ShadingState::tempWeapMaterials)
      .Field("materialList", &ShadingState::materialList)
      .Field("updateInterval", &ShadingConfig::updateInterval)
      .Field("lastUpdate", &ShadingState::lastUpdate)
      .Field("shadeColor", &ShadingState::shadeColor)
      .Field("smoothedColor", &ShadingState::smoothedColor)
      .Field("initSpec", &ShadingState::initSpec)
      .Field("smoothedSpec", &ShadingState::smoothedSpec);
}

// [SECTION] spread and recoil -------------------------------------------------------------------------------

// The view kick and climb of a gun shot.
struct RecoilConfig {
  float kickUp = 7;
  float kickSide = 2;
  float kickRoll = 15;
  float kickBackAmtUnzoom = -0.025f;
  float kickBackAmtZoom = -0.0175f;
  bool useViewClimb = false;
  float viewClimbUp = 1;
  float viewClimbSide = 1;
  float viewClimbRight = 0.75f;
  bool useRecoilIncrease = false;
  int shotsBeforeRecoil = 4;
  float viewKickIncrease = 1.75f;
};

// The last kick (recoil).
struct RecoilState {
  math::Quat kickRotation{1, 0, 0, 0};
  bool kickRollState = false;
  float kickUpAmt = 0;
  float kickSideAmt = 0;
  float kickRollAmt = 20;
  float randZkick = 0;
};

// The spread and recoil fields, in the order content and scenarios know them.
template <class Builder>
void DescribeRecoil(Builder&& b) {
  b.Field("shotSpread", &ShotConfig::shotSpread)
      .Field("shotSpreadAmt", &ShotState::shotSpreadAmt)
      .Field("kickRotation", &RecoilState::kickRotation)
      .Field("kickUp", &RecoilConfig::kickUp)
      .Field("kickSide", &RecoilConfig::kickSide)
      .Field("kickRoll", &RecoilConfig::kickRoll)
      .Field("kickRollState", &RecoilState::kickRollState)
      .Field("kickUpAmt", &RecoilState::kickUpAmt)
      .Field("kickSideAmt", &RecoilState::kickSideAmt)
      .Field("kickRollAmt", &RecoilState::kickRollAmt)
      .Field("kickBackAmtUnzoom", &RecoilConfig::kickBackAmtUnzoom)
      .Field("kickBackAmtZoom", &RecoilConfig::kickBackAmtZoom)
      .Field("useViewClimb", &RecoilConfig::useViewClimb)
      .Field("viewClimbUp", &RecoilConfig::viewClimbUp)
      .Field("viewClimbSide", &RecoilConfig::viewClimbSide)
      .Field("viewClimbRight", &RecoilConfig::viewClimbRight)
      .Field("useRecoilIncrease", &RecoilConfig::useRecoilIncrease)
      .Field("shotsBeforeRecoil", &RecoilConfig::shotsBeforeRecoil)
      .Field("viewKickIncrease", &RecoilConfig::viewKickIncrease)
      .Field("aimDirRecoilIncrease", &ShotConfig::aimDirRecoilIncrease)
      .Field("randZkick", &RecoilState::randZkick);
}

// [SECTION] shell ejection ----------------------------------------------------------------------------------

// Shell ejection (the switch follows the quality setting).
struct ShellConfig {
  bool spawnShell = false;  // overwritten by the quality setting
  int shellRBPoolIndex = 0;
  engine::Ref<engine::GameObject> shellEjectPosition;
  engine::Ref<engine::GameObject> shellEjectPositionZoom;
  engine::Ref<engine::GameObject> shellEjectPositionTP;
  math::Vec3 shellScale{1, 1, 1};
  float shellEjectDelay = 0;
  float shellForce = 0.2f;
  float shellUp = 0.75f;
  float shellSide = 1;
  float shellForward = 0.1f;
  float shellRotateUp = 0.25f;
  float shellRotateSide = 0.25f;
  int shellDuration = 5;
};

// The last shell (effects).
struct ShellState {
  engine::Ref<engine::GameObject> shell;
  engine::Ref<engine::GameObject> shell2;
  math::Vec3 shellEjectDirection{0, 0, 0};
  engine::Ref<engine::GameObject> shellEjectPos;  // the point used for the last shell
};

// The shell ejection fields, in the order content and scenarios know them.
template <class Builder>
void DescribeShells(Builder&& b) {
  b.Field("spawnShell", &ShellConfig::spawnShell)
      .Field("shellRBPoolIndex", &ShellConfig::shellRBPoolIndex)
      .Field("shell", &ShellState::shell)
      .Field("shell2", &ShellState::shell2)
      .Field("shellEjectDirection", &ShellState::shellEjectDirection)
      .Field("shellEjectPosition", &ShellConfig::shellEjectPosition)
      .Field("shellEjectPositionZoom", &ShellConfig::shellEjectPositionZoom)
      .Field("shellEjectPositionTP", &ShellConfig::shellEjectPositionTP)
      .Field("shellEjectPos", &ShellState::shellEjectPos)
      .Field("shellScale", &ShellConfig::shellScale)
      .Field("shellEjectDelay", &ShellConfig::shellEjectDelay)
      .Field("shellForce", &ShellConfig::shellForce)
      .Field("shellUp", &ShellConfig::shellUp)
      .Field("shellSide", &ShellConfig::shellSide)
      .Field("shellForward", &ShellConfig::shellForward)
      .Field("shellRotateUp", &ShellConfig::shellRotateUp)
      .Field("shellRotateSide", &ShellConfig::shellRotateSide)
      .Field("shellDuration", &ShellConfig::shellDuration);
}

// [SECTION] audio -------------------------------------------------------------------------------------------

// The sounds (clips are names in the audio library) and the look-ahead of the shot schedule.
struct AudioConfig {
  std::string fireSnd;
  std::string meleeSnd;
  float fireVol = 0.9f;
  std::string reloadSnd;
  std::string reloadLastSnd;
  std::string noammoSnd;
  std::string readySnd;
  std::string pullSnd;
  std::string blockSound;
  double schedulingTime = 0.1;  // look-ahead of the schedule
};

// The shot schedule on the audio clock (firing).
struct ScheduleState {
  double nextFireTime = 0;
  double lastFireTime = 0;
  double firingPauseMinimumTime = 0.05;  // a longer gap restarts the schedule from now
  bool curAutofireAsource = false;
  float firePitch = 0;
  double time = 0;             // clock reading of the current fire check
  double oldTime = 0;          // audio clock sampled while fire is not held
  float oldTimeChecked = 0;    // game time of that sample
  bool audioDisabled = false;  // pacing on game time

  // The schedule restarts from now after a gap longer than `gap` seconds.
  void RestartAfter(double gap) { firingPauseMinimumTime = gap; }
  // The audio clock read while fire is not held, at game time `now`.
  void SampleClock(double dspTime, float now) {
    oldTime = dspTime;
    oldTimeChecked = now;
  }
  void Clear() {
    lastFireTime = 0;
    nextFireTime = 0;
  }
};

// The audio fields, in the order content and scenarios know them.
template <class Builder>
void DescribeAudio(Builder&& b) {
  b.Field("aSources", &RigLinks::aSources)
      .Field("firefx", &RigLinks::firefx)
      .Field("otherfx", &RigLinks::otherfx)
      .Field("fireSnd", &AudioConfig::fireSnd)
      .Field("meleeSnd", &AudioConfig::meleeSnd)
      .Field("fireVol", &AudioConfig::fireVol)
      .Field("reloadSnd", &AudioConfig::reloadSnd)
      .Field("reloadLastSnd", &AudioConfig::reloadLastSnd)
      .Field("noammoSnd", &AudioConfig::noammoSnd)
      .Field("readySnd", &AudioConfig::readySnd)
      .Field("pullSnd", &AudioConfig::pullSnd)
      .Field("blockSound", &AudioConfig::blockSound)
      .Field("nextFireTime", &ScheduleState::nextFireTime)
      .Field("lastFireTime", &ScheduleState::lastFireTime)
      .Field("schedulingTime", &AudioConfig::schedulingTime)
      .Field("firingPauseMinimumTime", &ScheduleState::firingPauseMinimumTime)
      .Field("autoFireAsource1", &RigLinks::autoFireAsource1)
      .Field("autoFireAsource2", &RigLinks::autoFireAsource2)
      .Field("curAutofireAsource", &ScheduleState::curAutofireAsource)
      .Field("firePitch", &ScheduleState::firePitch)
      .Field("time", &ScheduleState::time)
      .Field("oldTime", &ScheduleState::oldTime)
      .Field("oldTimeChecked", &ScheduleState::oldTimeChecked)
      .Field("audioDisabled", &ScheduleState::audioDisabled);
}

// [SECTION] flashlight --------------------------------------------------------------------------------------

// The flashlight, as authored.
struct LightConfig {
  bool useLight = false;
  engine::Ref<engine::GameObject> lightBaseObj;
  bool flipLightFacing = false;
  bool useZoomSwitch = false;  // the zoom press also toggles the light
  engine::Ref<render::Renderer> lightConeMesh;
  engine::Ref<render::Light> spot;
  engine::Ref<render::Light> point;
  float pointRange2Cam = 8;
  float pointRange1Cam = 0.2f;
};

// Whether the flashlight is on (presentation).
struct LightState {
  bool lightOnState = false;
  bool lightOn = false;
};

// The flashlight fields, in the order content and scenarios know them.
template <class Builder>
void DescribeFlashlight(Builder&& b) {
  b.Field("useLight", &LightConfig::useLight)
      .Field("lightBaseObj", &LightConfig::lightBaseObj)
      .Field("flipLightFacing", &LightConfig::flipLightFacing)
      .Field("lightOnState", &LightState::lightOnState)
      .Field("useZoomSwitch", &LightConfig::useZoomSwitch)
      .Field("lightOn", &LightState::lightOn)
      .Field("lightConeMesh", &LightConfig::lightConeMesh)
      .Field("spot", &LightConfig::spot)
      .Field("point", &LightConfig::point)
      .Field("pointRange2Cam", &LightConfig::pointRange2Cam)
      .Field("pointRange1Cam", &LightConfig::pointRange1Cam);
}

// [SECTION] auto-fire ---------------------------------------------------------------------------------------

// The player's auto-fire setting and whether the aim ray rests on an enemy this frame (per-frame control;
// the setting through SetMode).
struct AutoFireState {
  bool autoFireMode = false;  // the player's auto-fire setting
  bool autoFire = false;      // the aim ray rests on a "Flesh" body: counts as a held trigger

  void SetMode(bool on) { autoFireMode = on; }
  static void Describe(engine::TypeBuilder<AutoFireState>& b) {
    b.Field("autoFireMode", &AutoFireState::autoFireMode).Field("autoFire", &AutoFireState::autoFire);
  }
};

// [SECTION] hearing -----------------------------------------------------------------------------------------

// The hearing fields, in the order content and scenarios know them.
template <class Builder>
void DescribeHearing(Builder&& b) {
  b.Field("shotHearingRadius", &ShotConfig::shotHearingRadius);
}

}  // namespace game
