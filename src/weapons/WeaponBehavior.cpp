// WeaponBehavior: registration, set-up before the first tick, activation, selection, the settings hooks and
// the accessors of framework state.
#include "weapons/WeaponBehavior.h"

#include <algorithm>

#include "foundations/PlayerPrefsManager.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/fps/AmmoReadout.h"
#include "platform/fps/CamAndWeapAnims.h"
#include "platform/fps/CameraRig.h"
#include "platform/fps/FusedProjectile.h"
#include "platform/fps/ImpactEffects.h"
#include "platform/fps/InputState.h"
#include "platform/fps/MouseLook.h"
#include "platform/fps/MovementController.h"
#include "platform/fps/PlayerController.h"
#include "platform/fps/Projectile.h"
#include "platform/fps/ShellEjector.h"
#include "platform/fps/ThirdPersonBody.h"
#include "platform/fps/ViewModelController.h"
#include "platform/fps/WeaponInventory.h"
#include "platform/fps/WeaponPivotControl.h"
#include "platform/input/InputModule.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/Renderer.h"

namespace game {

namespace {
using Prefs = PlayerPrefsManager;
constexpr const char* kTintColor = "_TintColor";
}  // namespace

LONGSHOT_REGISTER(WeaponMaterial);

// [SECTION] registration
// ----------------------------------------------------------------------------------------

void WeaponBehavior::Describe(engine::TypeBuilder<WeaponBehavior>& b) {
  using W = WeaponBehavior;
  b.Field("PlayerModelAnim", &W::PlayerModelAnim);
  b.Field("tpPistolAnim", &W::tpPistolAnim);
  b.Field("tpShotgunAnim", &W::tpShotgunAnim);
  b.Field("tpBowAnim", &W::tpBowAnim);
  b.Field("playerObj", &W::playerObj);
  b.Field("weaponObj", &W::weaponObj);
  b.Field("ammoUiObj", &W::ammoUiObj);
  b.Field("ammoUiObjShadow", &W::ammoUiObjShadow);
  b.Field("AmmoText1", &W::AmmoText1);
  b.Field("AmmoText2", &W::AmmoText2);
  b.Field("myTransform", &W::myTransform);
  b.Field("mainCamTransform", &W::mainCamTransform);
  b.Field("FPSWalkerComponent", &W::FPSWalkerComponent);
  b.Field("PlayerWeaponsComponent", &W::PlayerWeaponsComponent);
  b.Field("IronsightsComponent", &W::IronsightsComponent);
  b.Field("FPSPlayerComponent", &W::FPSPlayerComponent);
  b.Field("InputComponent", &W::InputComponent);
  b.Field("MouseLookComponent", &W::MouseLookComponent);
  b.Field("WeaponEffectsComponent", &W::WeaponEffectsComponent);
  b.Field("CameraControlComponent", &W::CameraControlComponent);
  b.Field("WeaponPivotComponent", &W::WeaponPivotComponent);
  b.Field("CamAndWeapAnimsComponent", &W::CamAndWeapAnimsComponent);
  b.Field("PlayerCharacterComponent", &W::PlayerCharacterComponent);
  b.Field("weaponDropObj", &W::weaponDropObj);
  b.Field("weaponMesh", &W::weaponMesh);
  b.Field("initialWeaponMeshScale", &W::initialWeaponMeshScale);
  b.Field("thirdpersonState", &W::thirdpersonState);
  b.Field("weaponMeshInitalPos", &W::weaponMeshInitalPos);
  b.Field("AnimatorComponent", &W::AnimatorComponent);
  b.Field("WeaponAnimatorComponent", &W::WeaponAnimatorComponent);
  b.Field("CameraAnimatorComponent", &W::CameraAnimatorComponent);
  b.Field("haveWeapon", &W::haveWeapon);
  b.Field("cycleSelect", &W::cycleSelect);
  b.Field("droppable", &W::droppable);
  b.Field("addsToTotalWeaps", &W::addsToTotalWeaps);
  b.Field("weaponNumber", &W::weaponNumber);
  b.Field("ammo", &W::ammo);
  b.Field("bulletsLeft", &W::bulletsLeft);
  b.Field("bulletsPerClip", &W::bulletsPerClip);
  b.Field("bulletsToReload", &W::bulletsToReload);
  b.Field("maxAmmo", &W::maxAmmo);
  b.Field("dualAnimation", &W::dualAnimation);
  b.Field("dualAnimationCheck", &W::dualAnimationCheck);
  b.Field("damage", &W::damage);
  b.Field("damageAmt", &W::damageAmt);
  b.Field("force", &W::force);
  b.Field("range", &W::range);
  b.Field("rangeAmt", &W::rangeAmt);
  b.Field("fireRate", &W::fireRate);
  b.Field("projectileCount", &W::projectileCount);
  b.Field("hitCount", &W::hitCount);
  b.Field("projectilePoolIndex", &W::projectilePoolIndex);
  b.Field("projSpawnForward", &W::projSpawnForward);
  b.Field("projectile", &W::projectile);
  b.Field("projBody", &W::projBody);
  b.Field("projectileForce", &W::projectileForce);
  b.Field("pullProjectileForce", &W::pullProjectileForce);
  b.Field("minimumProjForce", &W::minimumProjForce);
  b.Field("projectileForceAmt", &W::projectileForceAmt);
  b.Field("projRotUp", &W::projRotUp);
  b.Field("projRotSide", &W::projRotSide);
  b.Field("fireOnRelease", &W::fireOnRelease);
  b.Field("fireOnReleaseState", &W::fireOnReleaseState);
  b.Field("doReleaseFire", &W::doReleaseFire);
  b.Field("doCamReleaseAnim1", &W::doCamReleaseAnim1);
  b.Field("doCamReleaseAnim2", &W::doCamReleaseAnim2);
  b.Field("CamReleaseAnim1speed", &W::CamReleaseAnim1speed);
  b.Field("CamReleaseAnim2speed", &W::CamReleaseAnim2speed);
  b.Field("doCamPullAnim1", &W::doCamPullAnim1);
  b.Field("doCamPullAnim2", &W::doCamPullAnim2);
  b.Field("CamPullAnim1speed", &W::CamPullAnim1speed);
  b.Field("CamPullAnim2speed", &W::CamPullAnim2speed);
  b.Field("useWeaponKick", &W::useWeaponKick);
  b.Field("pullTime", &W::pullTime);
  b.Field("pullTimer", &W::pullTimer);
  b.Field("releaseTime", &W::releaseTime);
  b.Field("releaseTimer", &W::releaseTimer);
  b.Field("maxHoldTime", &W::maxHoldTime);
  b.Field("fireHoldTimer", &W::fireHoldTimer);
  b.Field("fireHoldMult", &W::fireHoldMult);
  b.Field("pullBackAmt", &W::pullBackAmt);
  b.Field("pullAnimState", &W::pullAnimState);
  b.Field("releaseAnimState", &W::releaseAnimState);
  b.Field("fuseTime", &W::fuseTime);
  b.Field("fireModeSelectable", &W::fireModeSelectable);
  b.Field("fireModeState", &W::fireModeState);
  b.Field("semiAuto", &W::semiAuto);
  b.Field("semiState", &W::semiState);
  b.Field("burstFire", &W::burstFire);
  b.Field("burstAndAuto", &W::burstAndAuto);
  b.Field("burstShots", &W::burstShots);
  b.Field("burstState", &W::burstState);
  b.Field("burstShotsFired", &W::burstShotsFired);
  b.Field("burstHold", &W::burstHold);
  b.Field("silentShots", &W::silentShots);
  b.Field("initialSilentShots", &W::initialSilentShots);
  b.Field("fireableUnderwater", &W::fireableUnderwater);
  b.Field("waterFireState", &W::waterFireState);
  b.Field("unarmed", &W::unarmed);
  b.Field("doReload", &W::doReload);
  b.Field("nonReloadWeapon", &W::nonReloadWeapon);
  b.Field("swingSide", &W::swingSide);
  b.Field("shootStartTime", &W::shootStartTime);
  b.Field("showAimingCrosshair", &W::showAimingCrosshair);
  b.Field("showZoomedCrosshair", &W::showZoomedCrosshair);
  b.Field("meleeSwingDelay", &W::meleeSwingDelay);
  b.Field("tpMeleeSwingDelay", &W::tpMeleeSwingDelay);
  b.Field("offhandMeleeAttack", &W::offhandMeleeAttack);
  b.Field("meleeAttackTime", &W::meleeAttackTime);
  b.Field("offhandMeleeDelay", &W::offhandMeleeDelay);
  b.Field("offhandMeleeRange", &W::offhandMeleeRange);
  b.Field("offhandMeleeDamage", &W::offhandMeleeDamage);
  b.Field("allowDownwardMelee", &W::allowDownwardMelee);
  b.Field("meleeIfNoAmmo", &W::meleeIfNoAmmo);
  b.Field("lastMeleeTime", &W::lastMeleeTime);
  b.Field("meleeBlendState", &W::meleeBlendState);
  b.Field("meleeActive", &W::meleeActive);
  b.Field("verticalDZUpper", &W::verticalDZUpper);
  b.Field("verticalDZLower", &W::verticalDZLower);
  b.Field("horizontalDZ", &W::horizontalDZ);
  b.Field("canZoom", &W::canZoom);
  b.Field("zoomIsBlock", &W::zoomIsBlock);
  b.Field("canJumpZoom", &W::canJumpZoom);
  b.Field("hitCancelsBlock", &W::hitCancelsBlock);
  b.Field("slomoBackstab", &W::slomoBackstab);
  b.Field("blockDefenseAmt", &W::blockDefenseAmt);
  b.Field("blockCoverage", &W::blockCoverage);
  b.Field("onlyBlockMelee", &W::onlyBlockMelee);
  b.Field("shootFromBlock", &W::shootFromBlock);
  b.Field("zoomFOV", &W::zoomFOV);
  b.Field("zoomFOVTp", &W::zoomFOVTp);
  b.Field("zoomFOVDz", &W::zoomFOVDz);
  b.Field("zoomSensitivity", &W::zoomSensitivity);
  b.Field("fpZoomForTp", &W::fpZoomForTp);
  b.Field("dropWillDupe", &W::dropWillDupe);
  b.Field("unzoomXPosition", &W::unzoomXPosition);
  b.Field("unzoomYPosition", &W::unzoomYPosition);
  b.Field("unzoomZPosition", &W::unzoomZPosition);
  b.Field("zoomXPosition", &W::zoomXPosition);
  b.Field("zoomYPosition", &W::zoomYPosition);
  b.Field("zoomZPosition", &W::zoomZPosition);
  b.Field("blockRoll", &W::blockRoll);
  b.Field("backstabXPosition", &W::backstabXPosition);
  b.Field("backstabYPosition", &W::backstabYPosition);
  b.Field("backstabZPosition", &W::backstabZPosition);
  b.Field("backstabRoll", &W::backstabRoll);
  b.Field("weapRollAmt", &W::weapRollAmt);
  b.Field("rollAngleVel", &W::rollAngleVel);
  b.Field("weapRollAmtSmoothed", &W::weapRollAmtSmoothed);
  b.Field("strafeSmoothed", &W::strafeSmoothed);
  b.Field("crouchWalkYPosition", &W::crouchWalkYPosition);
  b.Field("crouchYPosition", &W::crouchYPosition);
  b.Field("crouchXPosition", &W::crouchXPosition);
  b.Field("walkYPosition", &W::walkYPosition);
  b.Field("sprintXPosition", &W::sprintXPosition);
  b.Field("sprintYPosition", &W::sprintYPosition);
  b.Field("sprintZPosition", &W::sprintZPosition);
  b.Field("walkBobAngles", &W::walkBobAngles);
  b.Field("walkBobPosition", &W::walkBobPosition);
  b.Field("sprintBobAngles", &W::sprintBobAngles);
  b.Field("sprintBobPosition", &W::sprintBobPosition);
  b.Field("zoomBobAngles", &W::zoomBobAngles);
  b.Field("zoomBobPosition", &W::zoomBobPosition);
  b.Field("crouchBobAngles", &W::crouchBobAngles);
  b.Field("crouchBobPosition", &W::crouchBobPosition);
  b.Field("proneBobAngles", &W::proneBobAngles);
  b.Field("proneBobPosition", &W::proneBobPosition);
  b.Field("swayAmountUnzoomed", &W::swayAmountUnzoomed);
  b.Field("swayAmountZoomed", &W::swayAmountZoomed);
  b.Field("idleSwayAmt", &W::idleSwayAmt);
  b.Field("swimIdleSwayAmt", &W::swimIdleSwayAmt);
  b.Field("zoomIdleSwayAmt", &W::zoomIdleSwayAmt);
  b.Field("PistolSprintAnim", &W::PistolSprintAnim);
  b.Field("verticalWeapon", &W::verticalWeapon);
  b.Field("hideAnimState", &W::hideAnimState);
  b.Field("rollRot", &W::rollRot);
  b.Field("rollNeutralAngle", &W::rollNeutralAngle);
  b.Field("initialRollAngle", &W::initialRollAngle);
  b.Field("rollSwayAmt", &W::rollSwayAmt);
  b.Field("strafeRoll", &W::strafeRoll);
  b.Field("strafeSideUnzoom", &W::strafeSideUnzoom);
  b.Field("strafeSideZoom", &W::strafeSideZoom);
  b.Field("strafeSideSprint", &W::strafeSideSprint);
  b.Field("tpWeaponAnimType", &W::tpWeaponAnimType);
  b.Field("tpUseShotgunAnims", &W::tpUseShotgunAnims);
  b.Field("tpOffhandMeleeIsBash", &W::tpOffhandMeleeIsBash);
  b.Field("tpSwingTimeL", &W::tpSwingTimeL);
  b.Field("tpSwingTimeR", &W::tpSwingTimeR);
  b.Field("bulletMask", &W::bulletMask);
  b.Field("liquidMask", &W::liquidMask);
  b.Field("gunAngleVel", &W::gunAngleVel);
  b.Field("gunAnglesTarget", &W::gunAnglesTarget);
  b.Field("gunAngles", &W::gunAngles);
  b.Field("canShoot", &W::canShoot);
  b.Field("shooting", &W::shooting);
  b.Field("sprintAnimState", &W::sprintAnimState);
  b.Field("sprintState", &W::sprintState);
  b.Field("recoveryTime", &W::recoveryTime);
  b.Field("horizontal", &W::horizontal);
  b.Field("vertical", &W::vertical);
  b.Field("bulletsNeeded", &W::bulletsNeeded);
  b.Field("bulletsReloaded", &W::bulletsReloaded);
  b.Field("reloadTime", &W::reloadTime);
  b.Field("reloadStartTime", &W::reloadStartTime);
  b.Field("reloadState", &W::reloadState);
  b.Field("sprintReloadState", &W::sprintReloadState);
  b.Field("reloadEndTime", &W::reloadEndTime);
  b.Field("readyTime", &W::readyTime);
  b.Field("offhandThrowReadyMod", &W::offhandThrowReadyMod);
  b.Field("readyTimeAmt", &W::readyTimeAmt);
  b.Field("isOffhandThrow", &W::isOffhandThrow);
  b.Field("recoveryTimeAmt", &W::recoveryTimeAmt);
  b.Field("startTime", &W::startTime);
  b.Field("reloadLastTime", &W::reloadLastTime);
  b.Field("reloadLastStartTime", &W::reloadLastStartTime);
  b.Field("lastReload", &W::lastReload);
  b.Field("cantFireState", &W::cantFireState);
  b.Field("shotOrigin", &W::shotOrigin);
  b.Field("origin", &W::origin);
  b.Field("direction", &W::direction);
  b.Field("shotOriginDist", &W::shotOriginDist);
  b.Field("weaponLookDirection", &W::weaponLookDirection);
  b.Field("lookDirection", &W::lookDirection);
  b.Field("isDualMuzzleFlash", &W::isDualMuzzleFlash);
  b.Field("dualMuzzle", &W::dualMuzzle);
  b.Field("muzzleFlash", &W::muzzleFlash);
  b.Field("muzzleFlashReduction", &W::muzzleFlashReduction);
  b.Field("muzzleFlashColor", &W::muzzleFlashColor);
  b.Field("muzzleLightObj", &W::muzzleLightObj);
  b.Field("muzzleLightDelay", &W::muzzleLightDelay);
  b.Field("muzzleLightReduction", &W::muzzleLightReduction);
  b.Field("FPmuzzleRenderer", &W::FPmuzzleRenderer);
  b.Field("TPmuzzleRenderer", &W::TPmuzzleRenderer);
  b.Field("muzzleRendererComponent", &W::muzzleRendererComponent);
  b.Field("muzzleLightComponent", &W::muzzleLightComponent);
  b.Field("muzzleSmokeComponent", &W::muzzleSmokeComponent);
  b.Field("thirdPersonSmokePos", &W::thirdPersonSmokePos);
  b.Field("fireActive", &W::fireActive);
  b.Field("muzzActive", &W::muzzActive);
  b.Field("disableFiring", &W::disableFiring);
  b.Field("useBarrelSmoke", &W::useBarrelSmoke);
  b.Field("barrelSmokeShots", &W::barrelSmokeShots);
  b.Field("smokeForward", &W::smokeForward);
  b.Field("barrelSmokeParticles", &W::barrelSmokeParticles);
  b.Field("barrelSmokeOffset", &W::barrelSmokeOffset);
  b.Field("bulletsJustFired", &W::bulletsJustFired);
  b.Field("emitBarrelSmoke", &W::emitBarrelSmoke);
  b.Field("barrelSmokeTime", &W::barrelSmokeTime);
  b.Field("barrelSmokeDuration", &W::barrelSmokeDuration);
  b.Field("barrelSmokeActive", &W::barrelSmokeActive);
  b.Field("useMuzzleSmoke", &W::useMuzzleSmoke);
  b.Field("muzzleSmokeParticles", &W::muzzleSmokeParticles);
  b.Field("muzzleSmokeOffset", &W::muzzleSmokeOffset);
  b.Field("muzzleSmokeColor", &W::muzzleSmokeColor);
  b.Field("muzzleSmokeAlpha", &W::muzzleSmokeAlpha);
  b.Field("useTracers", &W::useTracers);
  b.Field("tracerOffset", &W::tracerOffset);
  b.Field("tracerDist", &W::tracerDist);
  b.Field("tracerSwimDist", &W::tracerSwimDist);
  b.Field("tracerDistTp", &W::tracerDistTp);
  b.Field("tracerOrigin", &W::tracerOrigin);
  b.Field("capsule", &W::capsule);
  b.Field("shadeWeapon", &W::shadeWeapon);
  b.Field("manualShadingMode", &W::manualShadingMode);
  b.Field("shaded", &W::shaded);
  b.Field("sunLightObj", &W::sunLightObj);
  b.Field("litPos", &W::litPos);
  b.Field("ignoreMeshShading", &W::ignoreMeshShading);
  b.Field("meshRenderers", &W::meshRenderers);
  b.Field("tempWeapMaterials", &W::tempWeapMaterials);
  b.Field("materialList", &W::materialList);
  b.Field("updateInterval", &W::updateInterval);
  b.Field("lastUpdate", &W::lastUpdate);
  b.Field("shadeColor", &W::shadeColor);
  b.Field("smoothedColor", &W::smoothedColor);
  b.Field("initSpec", &W::initSpec);
  b.Field("smoothedSpec", &W::smoothedSpec);
  b.Field("shotSpread", &W::shotSpread);
  b.Field("shotSpreadAmt", &W::shotSpreadAmt);
  b.Field("kickRotation", &W::kickRotation);
  b.Field("kickUp", &W::kickUp);
  b.Field("kickSide", &W::kickSide);
  b.Field("kickRoll", &W::kickRoll);
  b.Field("kickRollState", &W::kickRollState);
  b.Field("kickUpAmt", &W::kickUpAmt);
  b.Field("kickSideAmt", &W::kickSideAmt);
  b.Field("kickRollAmt", &W::kickRollAmt);
  b.Field("kickBackAmtUnzoom", &W::kickBackAmtUnzoom);
  b.Field("kickBackAmtZoom", &W::kickBackAmtZoom);
  b.Field("useViewClimb", &W::useViewClimb);
  b.Field("viewClimbUp", &W::viewClimbUp);
  b.Field("viewClimbSide", &W::viewClimbSide);
  b.Field("viewClimbRight", &W::viewClimbRight);
  b.Field("useRecoilIncrease", &W::useRecoilIncrease);
  b.Field("shotsBeforeRecoil", &W::shotsBeforeRecoil);
  b.Field("viewKickIncrease", &W::viewKickIncrease);
  b.Field("aimDirRecoilIncrease", &W::aimDirRecoilIncrease);
  b.Field("randZkick", &W::randZkick);
  b.Field("spawnShell", &W::spawnShell);
  b.Field("shellRBPoolIndex", &W::shellRBPoolIndex);
  b.Field("shell", &W::shell);
  b.Field("shell2", &W::shell2);
  b.Field("shellEjectDirection", &W::shellEjectDirection);
  b.Field("shellEjectPosition", &W::shellEjectPosition);
  b.Field("shellEjectPositionZoom", &W::shellEjectPositionZoom);
  b.Field("shellEjectPositionTP", &W::shellEjectPositionTP);
  b.Field("shellEjectPos", &W::shellEjectPos);
  b.Field("shellScale", &W::shellScale);
  b.Field("shellEjectDelay", &W::shellEjectDelay);
  b.Field("shellForce", &W::shellForce);
  b.Field("shellUp", &W::shellUp);
  b.Field("shellSide", &W::shellSide);
  b.Field("shellForward", &W::shellForward);
  b.Field("shellRotateUp", &W::shellRotateUp);
  b.Field("shellRotateSide", &W::shellRotateSide);
  b.Field("shellDuration", &W::shellDuration);
  b.Field("aSources", &W::aSources);
  b.Field("firefx", &W::firefx);
  b.Field("otherfx", &W::otherfx);
  b.Field("fireSnd", &W::fireSnd);
  b.Field("meleeSnd", &W::meleeSnd);
  b.Field("fireVol", &W::fireVol);
  b.Field("reloadSnd", &W::reloadSnd);
  b.Field("reloadLastSnd", &W::reloadLastSnd);
  b.Field("noammoSnd", &W::noammoSnd);
  b.Field("readySnd", &W::readySnd);
  b.Field("pullSnd", &W::pullSnd);
  b.Field("blockSound", &W::blockSound);
  b.Field("nextFireTime", &W::nextFireTime);
  b.Field("lastFireTime", &W::lastFireTime);
  b.Field("schedulingTime", &W::schedulingTime);
  b.Field("firingPauseMinimumTime", &W::firingPauseMinimumTime);
  b.Field("autoFireAsource1", &W::autoFireAsource1);
  b.Field("autoFireAsource2", &W::autoFireAsource2);
  b.Field("curAutofireAsource", &W::curAutofireAsource);
  b.Field("firePitch", &W::firePitch);
  b.Field("time", &W::time);
  b.Field("oldTime", &W::oldTime);
  b.Field("oldTimeChecked", &W::oldTimeChecked);
  b.Field("audioDisabled", &W::audioDisabled);
  b.Field("useLight", &W::useLight);
  b.Field("lightBaseObj", &W::lightBaseObj);
  b.Field("flipLightFacing", &W::flipLightFacing);
  b.Field("lightOnState", &W::lightOnState);
  b.Field("useZoomSwitch", &W::useZoomSwitch);
  b.Field("lightOn", &W::lightOn);
  b.Field("lightConeMesh", &W::lightConeMesh);
  b.Field("spot", &W::spot);
  b.Field("point", &W::point);
  b.Field("pointRange2Cam", &W::pointRange2Cam);
  b.Field("pointRange1Cam", &W::pointRange1Cam);
  b.Field("autoFireMode", &W::autoFireMode);
  b.Field("autoFire", &W::autoFire);
  b.Field("shotHearingRadius", &W::shotHearingRadius);

  b.Op("QualitySetting", &W::QualitySetting)
      .Op("InitAutoFireMode", &W::InitAutoFireMode)
      .Op("InitializeWeapon", &W::InitializeWeapon)
      .Op("CancelWeaponPull", &W::CancelWeaponPull)
      .Op("CheckForReload", &W::CheckForReload)
      .Op("GiveFullAmmo", &W::GiveFullAmmo)
      .Op("Fire", &W::Fire)
      .Op("WeaponKick", &W::WeaponKick)
      .Op("SprayDirection", &W::SprayDirection)
      .Op("Reload", &W::StartReload);
}

LONGSHOT_REGISTER(WeaponBehavior);

// [SECTION] settings hooks --------------------------------------------------------------------------------

void WeaponBehavior::QualitySetting() {
  bool high = Prefs::GetQuality() == 5;
  spawnShell = high;
  useBarrelSmoke = high;
  useMuzzleSmoke = high;
}

void WeaponBehavior::InitAutoFireMode() {
  autoFireMode = Prefs::GetAutoFireMode() == Prefs::kTrue;
}

void WeaponBehavior::OnActivate() {
  InitAutoFireMode();
}

// [SECTION] set-up before the first tick ------------------------------------------------------------------

void WeaponBehavior::CacheReferences() {
  myTransform = &gameObject();
  fps::CameraRig* rig = gameObject().GetComponentInParent<fps::CameraRig>();
  if (!rig)
    if (render::Camera* cam = render::Camera::main(engine()))
      rig = cam->gameObject().GetComponent<fps::CameraRig>();
  CameraControlComponent = rig;
  if (rig) {
    mainCamTransform = &rig->gameObject();
    playerObj = rig->playerObj;
    weaponObj = rig->weaponObj;
    CameraAnimatorComponent = rig->gameObject().GetComponent<anim::Animator>();
    PlayerCharacterComponent = rig->thirdPersonBody;
  } else {
    engine::Log::Error("WeaponBehavior on '" + gameObject().Path() +
                       "': no CameraRig above the weapon or on the main camera; put the weapon under the "
                       "player's weapon holder");
  }
  if (!weaponObj) weaponObj = gameObject().parent();
  AnimatorComponent = gameObject().GetComponent<anim::Animator>();
  if (weaponMesh) WeaponAnimatorComponent = weaponMesh->GetComponent<anim::Animator>();

  fps::PlayerController* player = playerObj ? playerObj->GetComponent<fps::PlayerController>() : nullptr;
  if (!player) player = gameObject().GetComponentInParent<fps::PlayerController>();
  FPSPlayerComponent = player;
  if (player) {
    FPSWalkerComponent = player->movementController;
    PlayerWeaponsComponent = player->weaponInventory;
    InputComponent = player->inputState;
    MouseLookComponent = player->mouseLook;
    if (!playerObj) playerObj = &player->gameObject();
  }
  if (!PlayerWeaponsComponent)
    PlayerWeaponsComponent = gameObject().GetComponentInParent<fps::WeaponInventory>();
  if (!FPSWalkerComponent && playerObj)
    FPSWalkerComponent = playerObj->GetComponent<fps::MovementController>();
  if (!InputComponent && playerObj) InputComponent = playerObj->GetComponent<fps::InputState>();
  if (!MouseLookComponent && playerObj) MouseLookComponent = playerObj->GetComponent<fps::MouseLook>();
  WeaponEffectsComponent = fps::ImpactEffects::Find(engine());
  CacheFrameworkParts();
}

void WeaponBehavior::SetUpAudioSources() {
  aSources.clear();
  if (weaponObj)
    for (audio::AudioSource* s : weaponObj->GetComponents<audio::AudioSource>())
      aSources.emplace_back(s);
  auto source = [&](std::size_t i) -> audio::AudioSource* {
    return i < aSources.size() ? aSources[i].Get() : nullptr;
  };
  if (aSources.size() < 3)
    engine::Log::Error("WeaponBehavior on '" + gameObject().Path() + "': the weapon holder has " +
                       std::to_string(aSources.size()) +
                       " AudioSources; it needs three (shots, other sounds, alternate shots)");
  otherfx = source(1);
  firefx = source(0);
  if (firefx) firefx->clip = fireSnd;
  autoFireAsource1 = source(0);
  autoFireAsource2 = source(2);
}

void WeaponBehavior::OnStart() {
  // Quality switches
  QualitySetting();
  // References
  CacheReferences();
  // The model's rest placement
  if (weaponMesh) {
    weaponMeshInitalPos = weaponMesh->transform().localPosition;
    initialWeaponMeshScale = weaponMesh->transform().localScale;
  } else if (!unarmed) {
    engine::Log::Error("WeaponBehavior on '" + gameObject().Path() +
                       "': weaponMesh is not set; set it to the visible first-person model");
  }
  // Readouts
  if (FPSPlayerComponent) {
    AmmoText1 = FPSPlayerComponent->ammoText();
    AmmoText2 = FPSPlayerComponent->ammoTextShadow();
  }
  // Audio
  SetUpAudioSources();
  // Shading from the inventory
  if (PlayerWeaponsComponent) {
    shadeColor = PlayerWeaponsComponent->shadeColor;
    sunLightObj = PlayerWeaponsComponent->sunLightObj;
  }
  // The model's renderers and the materials that shading tints
  meshRenderers.clear();
  materialList.clear();
  if (weaponMesh)
    for (render::Renderer* r : weaponMesh->GetComponentsInChildren<render::Renderer>(true)) {
      meshRenderers.emplace_back(r);
      if (r == ignoreMeshShading.Get()) continue;
      for (std::size_t i = 0; i < r->materials.size(); ++i)
        materialList.push_back(WeaponMaterial{r, static_cast<int>(i)});
    }
  // The player's capsule
  if (playerObj) capsule = playerObj->GetComponent<physics::CharacterController>();
  // A flash without a shot origin points straight ahead
  if (!shotOrigin && muzzleFlash) muzzleFlash->transform().localRotation = math::Identity();
  // Muzzle parts
  if (muzzleFlash) {
    FPmuzzleRenderer = muzzleFlash->GetComponent<render::Renderer>();
    if (muzzleLightObj) muzzleLightComponent = muzzleLightObj->GetComponent<render::Light>();
  }
  if (muzzleSmokeParticles)
    muzzleSmokeComponent = muzzleSmokeParticles->gameObject().GetComponent<render::Renderer>();
  if (unarmed) return;
  // Magazine
  if (meleeSwingDelay != 0) {
    bulletsLeft = bulletsPerClip;
  } else {
    if (muzzleFlash) {
      if (FPmuzzleRenderer) {
        FPmuzzleRenderer->SetEnabled(false);
        if (const render::Material* m = FPmuzzleRenderer->material())
          if (auto c = m->GetColor(kTintColor)) muzzleFlashColor = *c;
      }
      if (TPmuzzleRenderer) TPmuzzleRenderer->SetEnabled(false);
      if (muzzleLightObj && muzzleLightComponent) muzzleLightComponent->SetEnabled(false);
    }
    bulletsLeft = std::clamp(bulletsLeft, 0, std::max(bulletsPerClip, 0));
  }
  // Flash fade rate by kind
  muzzleFlashReduction = projectileCount > 1 ? 2.0f : semiAuto ? 3.5f : 6.5f;
  // The mask of the cast that continues under a water surface
  liquidMask = static_cast<int>(static_cast<unsigned>(bulletMask) & ~0x40000u);
  shootStartTime = -1;
  shotSpreadAmt = shotSpread;
  // Aim angles
  gunAngles = gunAnglesTarget;
  if (weaponMesh) initialRollAngle = weaponMesh->transform().localEulerAngles().z;
  gameObject().transform().SetLocalEulerAngles(gunAngles);
  initialSilentShots = silentShots;
  ammo = std::clamp(ammo, 0, std::max(maxAmmo, 0));
  bulletsToReload = std::clamp(bulletsToReload, 0, std::max(bulletsPerClip, 0));
  recoveryTimeAmt = PistolSprintAnim ? 0.2f : 0.4f;
}

// [SECTION] selection ---------------------------------------------------------------------------------------

void WeaponBehavior::InitializeWeapon() {
  // Re-cache
  CacheReferences();
  // Audio: shots play plain stereo from the holder
  SetUpAudioSources();
  if (firefx) {
    firefx->spatialBlend = 0;
    firefx->panStereo = 0;
  }
  if (autoFireAsource2) autoFireAsource2->clip = fireSnd;
  // The schedule restarts after a gap of one fire interval
  firingPauseMinimumTime = fireRate;
  CancelWeaponPull(false);
  if (playerObj) capsule = playerObj->GetComponent<physics::CharacterController>();
  muzzActive = true;
  // Readouts
  fps::PlayerController* player = FPSPlayerComponent.Get();
  if (player) {
    AmmoText1 = player->ammoText();
    AmmoText2 = player->ammoTextShadow();
    if (player->canvasObj) player->canvasObj->SetActive(true);
    bool show = player->showAmmo && !unarmed && meleeSwingDelay == 0;
    if (AmmoText1) AmmoText1->SetTextEnabled(show);
    if (AmmoText2) AmmoText2->SetTextEnabled(show);
  }
  // A weapon without magazine and without ammunition is put away
  if (!unarmed && !doReload && !nonReloadWeapon && ammo <= 0 && FPSWalkerComponent)
    FPSWalkerComponent->hideWeapon = true;
  // The flashlight keeps its state across selections
  if (useLight) SetLight(lightOn);
  // The ready delay of a weapon switch (never for the first draw of the level)
  bool switching = PlayerWeaponsComponent && PlayerWeaponsComponent->switching;
  if (!unarmed && (ammo > 0 || doReload || meleeSwingDelay > 0) && engine().time().timeSinceLevelLoad > 2.0 &&
      switching) {
    StopSequence("Reload");
    SetReloading(false);
    startTime = Now();
    gunAngles = gunAnglesTarget;
    gameObject().transform().SetLocalEulerAngles(gunAngles);
    if (isOffhandThrow) {
      isOffhandThrow = false;
      readyTimeAmt = readyTime * offhandThrowReadyMod;
    } else {
      readyTimeAmt = readyTime;
      PlayOther(readySnd);
      if (!PlayerWeaponsComponent->offhandThrowActive) Trigger(WeaponAnimatorComponent.Get(), "Ready");
    }
  }
}

void WeaponBehavior::CancelWeaponPull(bool neutralAnim) {
  pullAnimState = false;
  releaseAnimState = false;
  fireOnReleaseState = false;
  fireHoldTimer = 0;
  fireHoldMult = 0;
  if (otherfx) otherfx->Stop();
  if (neutralAnim && weaponNumber != 0) Trigger(WeaponAnimatorComponent.Get(), "Neutral");
}

void WeaponBehavior::GiveFullAmmo() {
  ammo = std::max(maxAmmo, 0);
  bulletsLeft = std::max(bulletsPerClip, 0);
}

// [SECTION] small shared steps
// --------------------------------------------------------------------------------

// Every sound of otherfx plays at full volume, whatever the source's volume was left at.
void WeaponBehavior::PlayOther(const std::string& clip) {
  if (!otherfx || clip.empty()) return;
  otherfx->volume = 1;
  otherfx->PlayOneShot(clip, 1.0f / otherfx->volume);
}

void WeaponBehavior::Trigger(anim::Animator* animator, const std::string& name) const {
  if (animator) animator->SetTrigger(name);
}

void WeaponBehavior::CameraTrigger(float speed, const std::string& name) const {
  if (anim::Animator* cam = CameraAnimatorComponent.Get()) {
    cam->speed = speed;
    cam->SetTrigger(name);
  }
}

void WeaponBehavior::TriggerFireAnimation() {
  if (dualAnimation && dualAnimationCheck) {
    Trigger(WeaponAnimatorComponent.Get(), "Fire2");
    dualAnimationCheck = false;
  } else {
    Trigger(WeaponAnimatorComponent.Get(), "Fire");
    if (dualAnimation) dualAnimationCheck = true;
  }
}

void WeaponBehavior::SetLight(bool on) {
  if (lightConeMesh) lightConeMesh->SetEnabled(on);
  if (spot) spot->SetEnabled(on);
  if (point) point->SetEnabled(on);
  lightOn = on;
}

void WeaponBehavior::StartReload() {
  StartSequence("Reload", Reload());
}

// [SECTION] framework state
// -----------------------------------------------------------------------------------

float WeaponBehavior::Now() const {
  return static_cast<float>(engine().time().time);
}

bool WeaponBehavior::ThirdPerson() const {
  return CameraControlComponent && CameraControlComponent->thirdPersonActive;
}
bool WeaponBehavior::Zoomed() const {
  return FPSPlayerComponent && FPSPlayerComponent->zoomed;
}
bool WeaponBehavior::FireHeld() const {
  return InputComponent && InputComponent->fireHold;
}
bool WeaponBehavior::Switching() const {
  return PlayerWeaponsComponent && PlayerWeaponsComponent->switching;
}
bool WeaponBehavior::HideWeapon() const {
  return FPSWalkerComponent && FPSWalkerComponent->hideWeapon;
}
bool WeaponBehavior::CameraRotating() const {
  return CameraControlComponent && CameraControlComponent->rotating;
}
bool WeaponBehavior::DeadZoneAiming() const {
  return MouseLookComponent && MouseLookComponent->deadZoneAiming;
}
float WeaponBehavior::PlayerHealth() const {
  return FPSPlayerComponent ? FPSPlayerComponent->health : 0.0f;
}

float WeaponBehavior::OwnAnimTime() const {
  return AnimatorComponent ? AnimatorComponent->NormalizedTime(0) : 1.0f;
}

// The input state reports only the press of the fire-mode control; a press held down must take effect
// once the weapon's animation allows it, so the held state is read from the same frame's snapshot, under
// the same gate (no controls while dead or in the menu).
bool WeaponBehavior::FireModeDown() const {
  const fps::InputState* input = InputComponent.Get();
  if (!input) return false;
  if (input->fireModePress) return true;
  const fps::PlayerController* player = FPSPlayerComponent.Get();
  if (player && (player->dead || player->menuShown)) return false;
  const input::InputModule* module = engine().Find<input::InputModule>();
  return module && module->snapshot().fireMode.held;
}

// [SECTION] the weapon's parts of the framework ------------------------------------------------------------

void WeaponBehavior::CacheFrameworkParts() {
  if (weaponObj) {
    IronsightsComponent = weaponObj->GetComponent<fps::ViewModelController>();
    WeaponPivotComponent = weaponObj->GetComponent<fps::WeaponPivotControl>();
  }
  CamAndWeapAnimsComponent = IronsightsComponent ? IronsightsComponent->camAndWeapAnims.Get() : nullptr;
  if (!CamAndWeapAnimsComponent && mainCamTransform)
    CamAndWeapAnimsComponent = mainCamTransform->GetComponent<fps::CamAndWeapAnims>();
}

bool WeaponBehavior::Reloading() const {
  return IronsightsComponent ? IronsightsComponent->reloading : reloadingOwn_;
}
void WeaponBehavior::SetReloading(bool on) {
  reloadingOwn_ = on;
  if (IronsightsComponent) IronsightsComponent->reloading = on;
}
void WeaponBehavior::SetClimbOffset(float offset) {
  if (IronsightsComponent) IronsightsComponent->climbOffset = offset;
}
float WeaponBehavior::SwaySide() const {
  return IronsightsComponent ? IronsightsComponent->swaySide : 0.0f;
}
float WeaponBehavior::BobAngleAmountZ() const {
  return IronsightsComponent ? IronsightsComponent->bobAngleAmount.z : 0.0f;
}
bool WeaponBehavior::DeadZoneZooming() const {
  return WeaponPivotComponent && WeaponPivotComponent->deadZoneZooming;
}
math::Vec3 WeaponBehavior::PivotAnimOffsetTarget() const {
  return WeaponPivotComponent ? WeaponPivotComponent->animOffsetTarget : math::Vec3{0, 0, 0};
}
math::Vec3 WeaponBehavior::WeapAngleAnim() const {
  return CamAndWeapAnimsComponent ? CamAndWeapAnimsComponent->weapAngleAnim : math::Vec3{0, 0, 0};
}

// The movement has no swimming: the player is never under water and the gun is never lowered for it.
bool WeaponBehavior::UnderWater() const {
  return false;
}
bool WeaponBehavior::GunLoweredForSwim() const {
  return false;
}
// The player's height beyond the standard capsule lengthens melee reach; the movement keeps none.
float WeaponBehavior::PlayerHeightMod() const {
  return 0;
}

void WeaponBehavior::SetUpProjectile(engine::GameObject& spawned) {
  fps::Projectile* p = spawned.GetComponent<fps::Projectile>();
  if (!p) return;
  p->InitializeProjectile();
  if (capsule) p->IgnoreCollider(capsule.Get());
  p->damageBonusAmt = fireHoldMult * p->damageBonus;
  p->velocityFactor = fireHoldMult;
  p->poolIndex = projectilePoolIndex;
  const render::Camera* cam = mainCamTransform ? mainCamTransform->GetComponent<render::Camera>() : nullptr;
  const bool nearCamera = (cam && cam->nearClipPlane < 0.1f) || ThirdPerson();
  p->visibleDelay = nearCamera && !DeadZoneAiming() ? 0.2f : 0.0f;
}

void WeaponBehavior::SetFuse(engine::GameObject& spawned) {
  if (fps::FusedProjectile* fused = spawned.GetComponent<fps::FusedProjectile>())
    fused->fuseTime = fuseTime * (1 - fireHoldMult) + 0.2f;
}

void WeaponBehavior::PrepareShell(engine::GameObject& spawned) {
  fps::ShellEjector* ejector = spawned.GetComponent<fps::ShellEjector>();
  if (!ejector) return;
  ejector->StopShell();
  ejector->playerObj = playerObj;
  ejector->deadZoneAiming = DeadZoneAiming();
  ejector->playerRigidbody = playerObj ? playerObj->GetComponent<physics::Rigidbody>() : nullptr;
  ejector->weapon = this;
  ejector->shellRigidbody = spawned.GetComponent<physics::Rigidbody>();
  ejector->playerController = FPSPlayerComponent;
  ejector->weaponObj = &gameObject();
  ejector->poolIndex = shellRBPoolIndex;
}

void WeaponBehavior::StartShell(engine::GameObject& spawned) {
  if (fps::ShellEjector* ejector = spawned.GetComponent<fps::ShellEjector>()) ejector->InitializeShell();
}

// What the view model, the pivot and the shells read of this weapon.
void WeaponBehavior::GetFrameworkConfig(fps::WeaponFrameworkConfig& out) const {
  out.unzoomPosition = {unzoomXPosition, unzoomYPosition, unzoomZPosition};
  out.zoomPosition = {zoomXPosition, zoomYPosition, zoomZPosition};
  out.sprintPosition = {sprintXPosition, sprintYPosition, sprintZPosition};
  out.crouchWalkYPosition = crouchWalkYPosition;
  out.crouchYPosition = crouchYPosition;
  out.crouchXPosition = crouchXPosition;
  out.walkYPosition = walkYPosition;
  out.walkBobAngles = walkBobAngles;
  out.walkBobPosition = walkBobPosition;
  out.sprintBobAngles = sprintBobAngles;
  out.sprintBobPosition = sprintBobPosition;
  out.zoomBobAngles = zoomBobAngles;
  out.zoomBobPosition = zoomBobPosition;
  out.crouchBobAngles = crouchBobAngles;
  out.crouchBobPosition = crouchBobPosition;
  out.proneBobAngles = proneBobAngles;
  out.proneBobPosition = proneBobPosition;
  out.swayAmountUnzoomed = swayAmountUnzoomed;
  out.swayAmountZoomed = swayAmountZoomed;
  out.idleSwayAmt = idleSwayAmt;
  out.swimIdleSwayAmt = swimIdleSwayAmt;
  out.zoomIdleSwayAmt = zoomIdleSwayAmt;
  out.strafeSideUnzoom = strafeSideUnzoom;
  out.strafeSideZoom = strafeSideZoom;
  out.strafeSideSprint = strafeSideSprint;
  out.kickBackAmtUnzoom = kickBackAmtUnzoom;
  out.kickBackAmtZoom = kickBackAmtZoom;
  out.canZoom = canZoom;
  out.zoomFOV = zoomFOV;
  out.zoomFOVDz = zoomFOVDz;
  out.zoomFOVTp = zoomFOVTp;
  out.verticalDZUpper = verticalDZUpper;
  out.verticalDZLower = verticalDZLower;
  out.horizontalDZ = horizontalDZ;
  out.shellRotateUp = shellRotateUp;
  out.shellRotateSide = shellRotateSide;
  out.shellDuration = shellDuration;
  out.unarmed = unarmed;
  out.meleeWeapon = meleeSwingDelay > 0;
  out.fireRate = fireRate;
  out.shootStartTime = shootStartTime;
}

}  // namespace game
