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
// Material colour that OnStart reads from the muzzle flash to learn its authored tint.
constexpr const char* kTintColor = "_TintColor";
}  // namespace

LONGSHOT_REGISTER(WeaponMaterial);

// [SECTION] registration
// ----------------------------------------------------------------------------------------

void WeaponBehavior::Describe(engine::TypeBuilder<WeaponBehavior>& b) {
  using W = WeaponBehavior;
  // Nested hands each helper the config and state parts it registers. A part may go to several
  // helpers: `shotState` serves shots, fire modes, melee, shot geometry, smoke and recoil, so a
  // field added to it must be registered by just one of them.
  DescribeReferences(b.Nested(&W::modelConfig, &W::links, &W::modelState));
  b.Field("haveWeapon", &W::haveWeapon);
  b.Field("cycleSelect", &W::cycleSelect);
  b.Field("droppable", &W::droppable);
  b.Field("addsToTotalWeaps", &W::addsToTotalWeaps);
  b.Field("weaponNumber", &W::weaponNumber);
  DescribeAmmunition(b.Nested(&W::ammoConfig, &W::ammoState));
  DescribeShot(b.Nested(&W::shotConfig, &W::hitConfig, &W::shotState, &W::hitState));
  DescribePull(b.Nested(&W::pullConfig, &W::pullState));
  DescribeFireModes(b.Nested(&W::modeConfig, &W::modeState, &W::shotState));
  DescribeMelee(b.Nested(&W::meleeConfig, &W::shotState, &W::meleeState));
  DescribeViewModel(b.Nested(&W::viewConfig, &W::rollState, &W::poseState));
  DescribeAim(b.Nested(&W::aimConfig, &W::aimState, &W::poseState));
  DescribeReload(b.Nested(&W::reloadConfig, &W::reloadState, &W::readyState, &W::modeState));
  DescribeShotGeometry(b.Nested(&W::geometryConfig, &W::geometryState, &W::shotState, &W::poseState));
  DescribeMuzzle(b.Nested(&W::muzzleConfig, &W::muzzleState, &W::links));
  DescribeSmoke(b.Nested(&W::smokeConfig, &W::shotState, &W::smokeState));
  DescribeTracers(b.Nested(&W::tracerConfig, &W::tracerState));
  DescribeShading(b.Nested(&W::shadingConfig, &W::links, &W::shadingState));
  DescribeRecoil(b.Nested(&W::shotConfig, &W::recoilConfig, &W::shotState, &W::recoilState));
  DescribeShells(b.Nested(&W::shellConfig, &W::shellState));
  DescribeAudio(b.Nested(&W::audioConfig, &W::links, &W::scheduleState));
  DescribeFlashlight(b.Nested(&W::lightConfig, &W::lightState));
  b.Flatten(&W::autoFireState);
  DescribeHearing(b.Nested(&W::shotConfig));

  // "Reload" is bound to StartReload instead of the coroutine, so that a call by name runs as the
  // named sequence that InitializeWeapon can stop.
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
  // Only a stored quality of exactly 5 switches shells and both kinds of smoke on. A 4 switches
  // all three off, replacing whatever content had authored.
  bool high = Prefs::GetQuality() == 5;
  shellConfig.spawnShell = high;
  smokeConfig.useBarrelSmoke = high;
  smokeConfig.useMuzzleSmoke = high;
}

void WeaponBehavior::InitAutoFireMode() {
  // Any stored value other than kTrue selects the mode for false.
  autoFireState.SetMode(Prefs::GetAutoFireMode() == Prefs::kTrue);
}

// Read again at each activation, so a preference changed while the weapon was inactive takes
// effect when it comes back.
void WeaponBehavior::OnActivate() {
  InitAutoFireMode();
}

// [SECTION] set-up before the first tick ------------------------------------------------------------------

void WeaponBehavior::CacheReferences() {
  // Runs in OnStart and again at each selection. The order matters: the rig supplies the player
  // object, the player supplies its parts, and the fallbacks further down search the player object
  // for what is still empty.
  links.myTransform = &gameObject();
  // A rig above the weapon wins; the main camera's rig is the fallback for a weapon held outside
  // the camera's hierarchy.
  fps::CameraRig* rig = gameObject().GetComponentInParent<fps::CameraRig>();
  if (!rig)
    if (render::Camera* cam = render::Camera::main(engine()))
      rig = cam->gameObject().GetComponent<fps::CameraRig>();
  // Assigned even when null, so a rig that has gone is not kept. The links filled from the rig
  // below are left as they were in that case.
  links.CameraControlComponent = rig;
  if (rig) {
    links.mainCamTransform = &rig->gameObject();
    links.playerObj = rig->playerObj;
    links.weaponObj = rig->weaponObj;
    links.CameraAnimatorComponent = rig->gameObject().GetComponent<anim::Animator>();
    links.PlayerCharacterComponent = rig->thirdPersonBody;
  } else {
    engine::Log::Error("WeaponBehavior on '" + gameObject().Path() +
                       "': no CameraRig above the weapon or on the main camera; put the weapon under the "
                       "player's weapon holder");
  }
  // The parent stands in as weapon holder when the rig names none. The audio sources and the view
  // model are looked up on this object.
  if (!links.weaponObj) links.weaponObj = gameObject().parent();
  links.AnimatorComponent = gameObject().GetComponent<anim::Animator>();
  if (modelConfig.weaponMesh)
    links.WeaponAnimatorComponent = modelConfig.weaponMesh->GetComponent<anim::Animator>();

  fps::PlayerController* player =
      links.playerObj ? links.playerObj->GetComponent<fps::PlayerController>() : nullptr;
  // Second way to the player, for a weapon that sits below the player object while no rig leads
  // there.
  if (!player) player = gameObject().GetComponentInParent<fps::PlayerController>();
  links.FPSPlayerComponent = player;
  if (player) {
    // These copies may be empty if the controller lacks a part; the tests below then look for the
    // component itself.
    links.FPSWalkerComponent = player->movementController;
    links.PlayerWeaponsComponent = player->weaponInventory;
    links.InputComponent = player->inputState;
    links.MouseLookComponent = player->mouseLook;
    // Fills in the player object when the player was found through the parents. The three lookups
    // on `playerObj` below depend on it.
    if (!links.playerObj) links.playerObj = &player->gameObject();
  }
  // The inventory is searched upwards from the weapon, unlike the other parts, which are searched
  // on the player object.
  if (!links.PlayerWeaponsComponent)
    links.PlayerWeaponsComponent = gameObject().GetComponentInParent<fps::WeaponInventory>();
  if (!links.FPSWalkerComponent && links.playerObj)
    links.FPSWalkerComponent = links.playerObj->GetComponent<fps::MovementController>();
  if (!links.InputComponent && links.playerObj)
    links.InputComponent = links.playerObj->GetComponent<fps::InputState>();
  if (!links.MouseLookComponent && links.playerObj)
    links.MouseLookComponent = links.playerObj->GetComponent<fps::MouseLook>();
  links.WeaponEffectsComponent = fps::ImpactEffects::Find(engine());
  // Comes last because it reads `weaponObj` and `mainCamTransform`, both settled above.
  CacheFrameworkParts();
}

// The effects service, looked up again while the scene has none cached.
fps::ImpactEffects* WeaponBehavior::FindImpactEffects() {
  if (!links.WeaponEffectsComponent) links.WeaponEffectsComponent = fps::ImpactEffects::Find(engine());
  return links.WeaponEffectsComponent.Get();
}

void WeaponBehavior::SetUpAudioSources() {
  // Selection calls this again, so the list is emptied first; otherwise the holder's sources would
  // pile up with each switch.
  links.aSources.clear();
  if (links.weaponObj)
    for (audio::AudioSource* s : links.weaponObj->GetComponents<audio::AudioSource>())
      links.aSources.emplace_back(s);
  // Answers null for an index beyond the list, so a holder with too few sources yields empty links
  // instead of a read past the end.
  auto source = [&](std::size_t i) -> audio::AudioSource* {
    return i < links.aSources.size() ? links.aSources[i].Get() : nullptr;
  };
  // Reports and carries on: with two sources, shots and other sounds still work and only the
  // alternate shot source stays empty.
  if (links.aSources.size() < 3)
    engine::Log::Error("WeaponBehavior on '" + gameObject().Path() + "': the weapon holder has " +
                       std::to_string(links.aSources.size()) +
                       " AudioSources; it needs three (shots, other sounds, alternate shots)");
  // The order of the AudioSource components on the holder is a contract: the first plays shots,
  // the second other sounds, the third alternate shots. Reordering them in content swaps their
  // roles.
  links.otherfx = source(1);
  links.firefx = source(0);
  if (links.firefx) links.firefx->clip = audioConfig.fireSnd;
  // The same source as `firefx`, so a clip or volume set through one link shows through the other.
  // The alternate source gets its clip in InitializeWeapon.
  links.autoFireAsource1 = source(0);
  links.autoFireAsource2 = source(2);
}

// References come before everything that reads `links`, and the model's rest placement is recorded
// before the weapon is posed. An unarmed weapon leaves early, so what stands below that return,
// from magazine to recovery time, is never set up for it. The flash fade rate is picked by pellets
// first: 8 projectiles give 2, a single semi-automatic shot 3.5, an automatic one 6.5.
void WeaponBehavior::OnStart() {
  // Quality switches
  QualitySetting();
  // References
  CacheReferences();
  // The model's rest placement
  if (modelConfig.weaponMesh) {
    modelState.RecordRest(modelConfig.weaponMesh->transform());
  } else if (!modeConfig.unarmed) {
    engine::Log::Error("WeaponBehavior on '" + gameObject().Path() +
                       "': weaponMesh is not set; set it to the visible first-person model");
  }
  // Readouts
  if (links.FPSPlayerComponent) {
    links.AmmoText1 = links.FPSPlayerComponent->ammoText();
    links.AmmoText2 = links.FPSPlayerComponent->ammoTextShadow();
  }
  // Audio
  SetUpAudioSources();
  // Shading: the tint and sun from the inventory, the model's renderers and materials
  SetUpShading();
  // The player's capsule
  if (links.playerObj) links.capsule = links.playerObj->GetComponent<physics::CharacterController>();
  // A flash without a shot origin points straight ahead
  if (!geometryConfig.shotOrigin && muzzleConfig.muzzleFlash)
    muzzleConfig.muzzleFlash->transform().localRotation = math::Identity();
  // Muzzle parts
  if (muzzleConfig.muzzleFlash) {
    // Must precede the magazine step, which switches this renderer off and reads its tint.
    links.FPmuzzleRenderer = muzzleConfig.muzzleFlash->GetComponent<render::Renderer>();
    if (muzzleConfig.muzzleLightObj)
      links.muzzleLightComponent = muzzleConfig.muzzleLightObj->GetComponent<render::Light>();
  }
  if (smokeConfig.muzzleSmokeParticles)
    links.muzzleSmokeComponent =
        smokeConfig.muzzleSmokeParticles->gameObject().GetComponent<render::Renderer>();
  // The rest concerns weapons that shoot or swing. Set-up that bare hands also need belongs above
  // this line.
  if (modeConfig.unarmed) return;
  // Magazine
  if (meleeConfig.meleeSwingDelay != 0) {
    // A weapon with a swing delay starts with a filled magazine; the others keep their authored
    // count, clamped below.
    ammoState.FillMagazine(ammoConfig);
  } else {
    if (muzzleConfig.muzzleFlash) {
      if (links.FPmuzzleRenderer) {
        // Flash renderers and the muzzle light start switched off, whatever content left them at,
        // so nothing glows before the first shot.
        links.FPmuzzleRenderer->SetEnabled(false);
        // The tint is optional: without a material or without that colour, `muzzleState` keeps the
        // tint it has.
        if (const render::Material* m = links.FPmuzzleRenderer->material())
          if (auto c = m->GetColor(kTintColor)) muzzleState.Tint(*c);
      }
      if (muzzleConfig.TPmuzzleRenderer) muzzleConfig.TPmuzzleRenderer->SetEnabled(false);
      if (muzzleConfig.muzzleLightObj && links.muzzleLightComponent)
        links.muzzleLightComponent->SetEnabled(false);
    }
    ammoState.ClampMagazine(ammoConfig);
  }
  // Flash fade rate by kind
  muzzleState.FadeAt(shotConfig.projectileCount > 1 ? 2.0f : modeState.semiAuto ? 3.5f : 6.5f);
  aimState.SetUp(aimConfig);
  // No shot yet; the authored spread and silence in force
  shotState.SetUp(shotConfig);
  // Aim angles
  aimState.Rest(aimConfig);
  if (modelConfig.weaponMesh) rollState.RecordRest(modelConfig.weaponMesh->transform().localEulerAngles().z);
  // Applied after Rest has put the aim state at its resting values, so the weapon starts in the
  // pose the state describes.
  gameObject().transform().SetLocalEulerAngles(aimState.gunAngles);
  ammoState.ClampReserve(ammoConfig);
  // With a clip of 30, a value of 50 becomes 30 and -1 becomes 0. The inner max keeps the upper
  // bound at 0 or more for a negative clip size, because std::clamp needs its lower bound not to
  // exceed the upper.
  ammoConfig.bulletsToReload =
      std::clamp(ammoConfig.bulletsToReload, 0, std::max(ammoConfig.bulletsPerClip, 0));
  readyState.recoveryTimeAmt = viewConfig.PistolSprintAnim ? 0.2f : 0.4f;
}

// [SECTION] selection ---------------------------------------------------------------------------------------

void WeaponBehavior::InitializeWeapon() {
  // Re-cache
  CacheReferences();
  // Audio: shots play plain stereo from the holder
  SetUpAudioSources();
  // The sources belong to the holder and not to this weapon, so clip, blend and pan are set again
  // at each selection over whatever they were left at.
  if (links.firefx) {
    links.firefx->spatialBlend = 0;
    links.firefx->panStereo = 0;
  }
  if (links.autoFireAsource2) links.autoFireAsource2->clip = audioConfig.fireSnd;
  // The schedule restarts after a gap of one fire interval
  scheduleState.RestartAfter(shotConfig.fireRate);
  // Drops a half-drawn pull without the Neutral animation. It also stops `otherfx`, so it has to
  // come before the ready sound further down.
  CancelWeaponPull(false);
  if (links.playerObj) links.capsule = links.playerObj->GetComponent<physics::CharacterController>();
  muzzleState.AllowEffects();
  // Readouts
  fps::PlayerController* player = links.FPSPlayerComponent.Get();
  if (player) {
    links.AmmoText1 = player->ammoText();
    links.AmmoText2 = player->ammoTextShadow();
    if (player->canvasObj) player->canvasObj->SetActive(true);
    // A gun shows its ammunition if the player has the readout on; a weapon with a swing delay of
    // 0.3, or bare hands, hides both texts even then.
    bool show = player->showAmmo && !modeConfig.unarmed && meleeConfig.meleeSwingDelay == 0;
    if (links.AmmoText1) links.AmmoText1->SetTextEnabled(show);
    if (links.AmmoText2) links.AmmoText2->SetTextEnabled(show);
  }
  // A weapon without magazine and without ammunition is put away
  if (!modeConfig.unarmed && !modeConfig.doReload && !modeConfig.nonReloadWeapon && ammoState.ammo <= 0 &&
      links.FPSWalkerComponent)
    links.FPSWalkerComponent->hideWeapon = true;
  // The flashlight keeps its state across selections
  if (lightConfig.useLight) SetLight(lightState.lightOn);
  // The ready delay of a weapon switch (never for the first draw of the level)
  bool switching = links.PlayerWeaponsComponent && links.PlayerWeaponsComponent->switching;
  // Needs something to make ready: ammunition, a magazine to reload, or a swing. The first two
  // seconds of a level and selections outside a switch skip the whole block, and `readyTimeAmt`
  // then stays as it was.
  if (!modeConfig.unarmed && (ammoState.ammo > 0 || modeConfig.doReload || meleeConfig.meleeSwingDelay > 0) &&
      engine().time().timeSinceLevelLoad > 2.0 && switching) {
    // The sequence is stopped before the flag is cleared. With the flag alone, a reload begun
    // earlier would run on in the newly drawn weapon.
    StopSequence("Reload");
    SetReloading(false);
    // Start of the ready delay; `readyTimeAmt`, set in the branches below, is its length.
    readyState.startTime = Now();
    aimState.Rest(aimConfig);
    gameObject().transform().SetLocalEulerAngles(aimState.gunAngles);
    // The mark is used up here, so it shapes one draw. With a ready time of 0.6 and a modifier of
    // 0.5 the delay is 0.3 s, and the ready sound and animation are left out.
    if (readyState.isOffhandThrow) {
      readyState.isOffhandThrow = false;
      readyState.readyTimeAmt = reloadConfig.readyTime * reloadConfig.offhandThrowReadyMod;
    } else {
      readyState.readyTimeAmt = reloadConfig.readyTime;
      PlayOther(audioConfig.readySnd);
      // The inventory link needs no test here: `switching` can be true only when it is set. The
      // animation is held back while an offhand throw is under way.
      if (!links.PlayerWeaponsComponent->offhandThrowActive)
        Trigger(links.WeaponAnimatorComponent.Get(), "Ready");
    }
  }
}

// `otherfx` is shared with PlayOther, so this cuts off whatever that source is playing, not just
// the pull sound. Weapon number 0 gets no Neutral trigger.
void WeaponBehavior::CancelWeaponPull(bool neutralAnim) {
  pullState.Cancel();
  if (links.otherfx) links.otherfx->Stop();
  if (neutralAnim && weaponNumber != 0) Trigger(links.WeaponAnimatorComponent.Get(), "Neutral");
}

void WeaponBehavior::GiveFullAmmo() {
  ammoState.Fill(ammoConfig);
}

// [SECTION] small shared steps
// --------------------------------------------------------------------------------

// Every sound of otherfx plays at full volume, whatever the source's volume was left at.
void WeaponBehavior::PlayOther(const std::string& clip) {
  // An empty clip name means the sound is not set in content, so callers may pass any clip field
  // without testing it.
  if (!links.otherfx || clip.empty()) return;
  links.otherfx->volume = 1;
  // The volume was set to 1 just above, so the scale comes to 1 / 1 = 1.
  links.otherfx->PlayOneShot(clip, 1.0f / links.otherfx->volume);
}

// Accepts a null animator, so callers can pass an optional link straight in.
void WeaponBehavior::Trigger(anim::Animator* animator, const std::string& name) const {
  if (animator) animator->SetTrigger(name);
}

// The speed stays on the camera's animator after the trigger, so each caller gives the speed its
// own animation needs.
void WeaponBehavior::CameraTrigger(float speed, const std::string& name) const {
  if (anim::Animator* cam = links.CameraAnimatorComponent.Get()) {
    cam->speed = speed;
    cam->SetTrigger(name);
  }
}

void WeaponBehavior::StartReload() {
  // The name must match the one InitializeWeapon passes to StopSequence; a reload started under
  // another name would survive a weapon switch.
  StartSequence("Reload", Reload());
}

// [SECTION] framework state
// -----------------------------------------------------------------------------------

float WeaponBehavior::Now() const {
  // The result has float precision: ten hours in, at 36,000 s, neighbouring values lie about 0.004
  // s apart.
  return static_cast<float>(engine().time().time);
}

// This getter and those after it read the linked part afresh at each call and answer false when
// the link is empty, so a weapon without a player or rig counts as first person, not zoomed and
// not firing.
bool WeaponBehavior::ThirdPerson() const {
  return links.CameraControlComponent && links.CameraControlComponent->thirdPersonActive;
}
bool WeaponBehavior::Zoomed() const {
  return links.FPSPlayerComponent && links.FPSPlayerComponent->zoomed;
}
bool WeaponBehavior::FireHeld() const {
  return links.InputComponent && links.InputComponent->fireHold;
}
bool WeaponBehavior::Switching() const {
  return links.PlayerWeaponsComponent && links.PlayerWeaponsComponent->switching;
}
bool WeaponBehavior::HideWeapon() const {
  return links.FPSWalkerComponent && links.FPSWalkerComponent->hideWeapon;
}
bool WeaponBehavior::CameraRotating() const {
  return links.CameraControlComponent && links.CameraControlComponent->rotating;
}
bool WeaponBehavior::DeadZoneAiming() const {
  return links.MouseLookComponent && links.MouseLookComponent->deadZoneAiming;
}
float WeaponBehavior::PlayerHealth() const {
  // Without a player the health is 0, which a caller cannot tell from a dead player.
  return links.FPSPlayerComponent ? links.FPSPlayerComponent->health : 0.0f;
}

float WeaponBehavior::OwnAnimTime() const {
  // Without an Animator the answer is 1, a finished animation, so code waiting for the animation
  // to end is not held up.
  return links.AnimatorComponent ? links.AnimatorComponent->NormalizedTime(0) : 1.0f;
}

// The input state reports only the press of the fire-mode control; a press held down must take effect
// once the weapon's animation allows it, so the held state is read from the same frame's snapshot, under
// the same gate (no controls while dead or in the menu).
bool WeaponBehavior::FireModeDown() const {
  const fps::InputState* input = links.InputComponent.Get();
  if (!input) return false;
  // A reported press counts at once. The test for death and menu below applies to the held state,
  // which comes from the raw snapshot.
  if (input->fireModePress) return true;
  const fps::PlayerController* player = links.FPSPlayerComponent.Get();
  if (player && (player->dead || player->menuShown)) return false;
  const input::InputModule* module = engine().Find<input::InputModule>();
  return module && module->snapshot().fireMode.held;
}

// [SECTION] the weapon's parts of the framework ------------------------------------------------------------

void WeaponBehavior::CacheFrameworkParts() {
  // Called at the end of CacheReferences. Without a holder the view model and pivot links stay as
  // they are, and the getters below cope with empty ones.
  if (links.weaponObj) {
    links.IronsightsComponent = links.weaponObj->GetComponent<fps::ViewModelController>();
    links.WeaponPivotComponent = links.weaponObj->GetComponent<fps::WeaponPivotControl>();
  }
  // The view model's own link is preferred; the main camera's object is searched only when that
  // gives nothing.
  links.CamAndWeapAnimsComponent =
      links.IronsightsComponent ? links.IronsightsComponent->camAndWeapAnims.Get() : nullptr;
  if (!links.CamAndWeapAnimsComponent && links.mainCamTransform)
    links.CamAndWeapAnimsComponent = links.mainCamTransform->GetComponent<fps::CamAndWeapAnims>();
}

bool WeaponBehavior::Reloading() const {
  // The view model's flag takes precedence, so a change made there by other code is seen here. The
  // weapon's own flag answers only while there is no view model.
  return links.IronsightsComponent ? links.IronsightsComponent->reloading : reloadingOwn_;
}
void WeaponBehavior::SetReloading(bool on) {
  // Both flags are written, so the answer stays right if the view model link is gained or lost in
  // the middle of a reload.
  reloadingOwn_ = on;
  if (links.IronsightsComponent) links.IronsightsComponent->reloading = on;
}
void WeaponBehavior::SetClimbOffset(float offset) {
  // Without a view model the offset is dropped, not stored for later.
  if (links.IronsightsComponent) links.IronsightsComponent->climbOffset = offset;
}
float WeaponBehavior::SwaySide() const {
  // Like the getters that follow, this gives a neutral zero when its part is missing, so sums
  // built on it are unchanged.
  return links.IronsightsComponent ? links.IronsightsComponent->swaySide : 0.0f;
}
float WeaponBehavior::BobAngleAmountZ() const {
  return links.IronsightsComponent ? links.IronsightsComponent->bobAngleAmount.z : 0.0f;
}
bool WeaponBehavior::DeadZoneZooming() const {
  return links.WeaponPivotComponent && links.WeaponPivotComponent->deadZoneZooming;
}
math::Vec3 WeaponBehavior::PivotAnimOffsetTarget() const {
  return links.WeaponPivotComponent ? links.WeaponPivotComponent->animOffsetTarget : math::Vec3{0, 0, 0};
}
math::Vec3 WeaponBehavior::WeapAngleAnim() const {
  return links.CamAndWeapAnimsComponent ? links.CamAndWeapAnimsComponent->weapAngleAnim : math::Vec3{0, 0, 0};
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
  // Spawned objects without a Projectile are left untouched.
  if (!p) return;
  // Runs before the values of this shot are written below, so its own set-up does not replace
  // them.
  p->InitializeProjectile();
  // Keeps the projectile from striking the player's own capsule as it leaves the weapon.
  if (links.capsule) p->IgnoreCollider(links.capsule.Get());
  // The pull strength scales bonus and speed alike: half a pull with a bonus of 40 gives 20 extra
  // damage and a velocity factor of 0.5.
  p->damageBonusAmt = pullState.fireHoldMult * p->damageBonus;
  p->velocityFactor = pullState.fireHoldMult;
  p->poolIndex = shotConfig.projectilePoolIndex;
  const render::Camera* cam =
      links.mainCamTransform ? links.mainCamTransform->GetComponent<render::Camera>() : nullptr;
  const bool nearCamera = (cam && cam->nearClipPlane < 0.1f) || ThirdPerson();
  // A near clip plane of 0.05 hides the projectile for 0.2 s, and so does third person. Dead-zone
  // aiming shows it at once in either case, as does first person with no camera found.
  p->visibleDelay = nearCamera && !DeadZoneAiming() ? 0.2f : 0.0f;
}

void WeaponBehavior::SetFuse(engine::GameObject& spawned) {
  // A longer hold shortens the fuse. With a fuse time of 4, no hold gives 4.2 s, half a hold 2.2 s
  // and a full hold 0.2 s, the shortest for a hold between 0 and 1.
  if (fps::FusedProjectile* fused = spawned.GetComponent<fps::FusedProjectile>())
    fused->fuseTime = pullConfig.fuseTime * (1 - pullState.fireHoldMult) + 0.2f;
}

void WeaponBehavior::PrepareShell(engine::GameObject& spawned) {
  fps::ShellEjector* ejector = spawned.GetComponent<fps::ShellEjector>();
  if (!ejector) return;
  // The shell is stopped before its references are replaced; StartShell sets it going again once
  // they are filled in.
  ejector->StopShell();
  ejector->playerObj = links.playerObj;
  ejector->deadZoneAiming = DeadZoneAiming();
  // Null when there is no player object or it has no Rigidbody, so the ejector must allow for
  // both.
  ejector->playerRigidbody = links.playerObj ? links.playerObj->GetComponent<physics::Rigidbody>() : nullptr;
  ejector->weapon = this;
  ejector->shellRigidbody = spawned.GetComponent<physics::Rigidbody>();
  ejector->playerController = links.FPSPlayerComponent;
  // This is the weapon itself, not the holder that `links.weaponObj` names.
  ejector->weaponObj = &gameObject();
  ejector->poolIndex = shellConfig.shellRBPoolIndex;
}

// Belongs after PrepareShell, which supplies the references and the pool index the shell starts
// with.
void WeaponBehavior::StartShell(engine::GameObject& spawned) {
  if (fps::ShellEjector* ejector = spawned.GetComponent<fps::ShellEjector>()) ejector->InitializeShell();
}

// What the view model, the pivot and the shells read of this weapon.
void WeaponBehavior::GetFrameworkConfig(fps::WeaponFrameworkConfig& out) const {
  // Everything is copied, so a reader sees later changes to the weapon only after another call. A
  // setting the framework should use must be added here as well as to its own config struct.
  out.unzoomPosition = {viewConfig.unzoomXPosition, viewConfig.unzoomYPosition, viewConfig.unzoomZPosition};
  out.zoomPosition = {viewConfig.zoomXPosition, viewConfig.zoomYPosition, viewConfig.zoomZPosition};
  out.sprintPosition = {viewConfig.sprintXPosition, viewConfig.sprintYPosition, viewConfig.sprintZPosition};
  out.crouchWalkYPosition = viewConfig.crouchWalkYPosition;
  out.crouchYPosition = viewConfig.crouchYPosition;
  out.crouchXPosition = viewConfig.crouchXPosition;
  out.walkYPosition = viewConfig.walkYPosition;
  out.walkBobAngles = viewConfig.walkBobAngles;
  out.walkBobPosition = viewConfig.walkBobPosition;
  out.sprintBobAngles = viewConfig.sprintBobAngles;
  out.sprintBobPosition = viewConfig.sprintBobPosition;
  out.zoomBobAngles = viewConfig.zoomBobAngles;
  out.zoomBobPosition = viewConfig.zoomBobPosition;
  out.crouchBobAngles = viewConfig.crouchBobAngles;
  out.crouchBobPosition = viewConfig.crouchBobPosition;
  out.proneBobAngles = viewConfig.proneBobAngles;
  out.proneBobPosition = viewConfig.proneBobPosition;
  out.swayAmountUnzoomed = viewConfig.swayAmountUnzoomed;
  out.swayAmountZoomed = viewConfig.swayAmountZoomed;
  out.idleSwayAmt = viewConfig.idleSwayAmt;
  out.swimIdleSwayAmt = viewConfig.swimIdleSwayAmt;
  out.zoomIdleSwayAmt = viewConfig.zoomIdleSwayAmt;
  out.strafeSideUnzoom = viewConfig.strafeSideUnzoom;
  out.strafeSideZoom = viewConfig.strafeSideZoom;
  out.strafeSideSprint = viewConfig.strafeSideSprint;
  // Kick comes from the recoil config, not the view config; the shell, fire-mode, melee and shot
  // values further down likewise each come from their own part.
  out.kickBackAmtUnzoom = recoilConfig.kickBackAmtUnzoom;
  out.kickBackAmtZoom = recoilConfig.kickBackAmtZoom;
  out.canZoom = viewConfig.canZoom;
  out.zoomFOV = viewConfig.zoomFOV;
  out.zoomFOVDz = viewConfig.zoomFOVDz;
  out.zoomFOVTp = viewConfig.zoomFOVTp;
  out.verticalDZUpper = viewConfig.verticalDZUpper;
  out.verticalDZLower = viewConfig.verticalDZLower;
  out.horizontalDZ = viewConfig.horizontalDZ;
  out.shellRotateUp = shellConfig.shellRotateUp;
  out.shellRotateSide = shellConfig.shellRotateSide;
  out.shellDuration = shellConfig.shellDuration;
  out.unarmed = modeConfig.unarmed;
  // Derived, not stored: a swing delay of 0.4 reports a melee weapon and 0 reports none.
  out.meleeWeapon = meleeConfig.meleeSwingDelay > 0;
  out.fireRate = shotConfig.fireRate;
  // Runtime state, unlike the settings above: it holds the start of the latest shot at the time of
  // the call, so an old copy goes stale with the next shot.
  out.shootStartTime = shotState.shootStartTime;
}

}  // namespace game
