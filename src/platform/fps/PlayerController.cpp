/*
 * Keeps the player's health, hunger, thirst, zoom and pause menu, and mirrors them on the HUD.
 * Each Tick reads input first, then settles zoom and needs, and draws overlays and labels last, so
 * the HUD shows this frame's values; the crosshair is placed in LateTick. Damage from any source
 * passes through ApplyDamage, which ends in Die, and Die tells the game through
 * Exports().playerDied. The HUD code remembers what it last showed and touches labels and objects
 * only on a change.
 */
#include "platform/fps/PlayerController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/fps/AmmoReadout.h"
#include "platform/fps/CameraRig.h"
#include "platform/fps/GameExports.h"
#include "platform/fps/InputState.h"
#include "platform/fps/MouseLook.h"
#include "platform/fps/MovementController.h"
#include "platform/fps/WeaponInventory.h"
#include "platform/physics/Layers.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace fps {

namespace {

// Skips unset references and objects already in the wanted state, so callers need no checks of
// their own.
void SetActiveIf(const engine::Ref<engine::GameObject>& object, bool active) {
  if (engine::GameObject* o = object.Get(); o && o->activeSelf() != active) o->SetActive(active);
}

void SetLabel(const engine::Ref<engine::GameObject>& object, const std::string& text) {
  if (object)
    if (auto* label = object->GetComponent<ui::Text>()) label->SetText(text);
}

// The object's image and those below it: a pain fade may be a set of edge pictures that keep the middle of
// the screen (the scope's view) clear.
void SetAlpha(const engine::Ref<engine::GameObject>& object, float alpha) {
  if (object)
    for (auto* image : object->GetComponentsInChildren<ui::Image>(true))
      image->color.a = alpha;
}

void EnsureReadout(const engine::Ref<engine::GameObject>& object) {
  if (object && !object->GetComponent<AmmoReadout>()) object->AddComponent<AmmoReadout>();
}

}  // namespace

void PlayerController::OnCreate() {
  // Hit and trigger rules find the player by this tag and layer.
  gameObject().SetTag("Player");
  // NpcAttacker's default attackMask and NpcAi's default sightMask contain this layer; on another
  // one, NPC shots would pass through the player.
  gameObject().SetLayer(physics::kPlayer);

  if (auto& hud = Exports().hud) {
    // Assigns only the HudRefs base of this object, replacing all its HUD references at once. When
    // the game returns nothing, the references already there stay. This must come before
    // EnsureReadout, which works on the ammo objects it brings in.
    if (std::optional<HudRefs> refs = hud()) static_cast<HudRefs&>(*this) = *refs;
  }
  EnsureReadout(ammoUiObj);
  EnsureReadout(ammoUiObjShadow);

  engine::GameObject& self = gameObject();
  // From here on only unset references are filled, so links made beforehand win over what is found
  // on the object or below it.
  if (!movementController) movementController.Reset(self.GetComponent<MovementController>());
  if (!inputState) inputState.Reset(self.GetComponent<InputState>());
  if (!mouseLook) mouseLook.Reset(self.GetComponentInChildren<MouseLook>(true));
  if (!cameraRig) cameraRig.Reset(self.GetComponentInChildren<CameraRig>(true));
  if (!weaponInventory) weaponInventory.Reset(self.GetComponentInChildren<WeaponInventory>(true));
}

void PlayerController::OnStart() {
  gameType = Stored(Exports().gameType);
  bool waves = gameType == kWaveSurvival;
  SetActiveIf(waveUiObj, waves);
  SetActiveIf(waveUiObjShadow, waves);
  SetActiveIf(warmupUiObj, waves);
  SetActiveIf(warmupUiObjShadow, waves);
  SetActiveIf(hitmarkerUiObj, false);
  SetActiveIf(painFadeObj, false);
  SetActiveIf(crosshairUiObj, !zoomed && !dead);
  UpdateHud();
}

void PlayerController::Tick() {
  if (inputState) {
    inputState->Refresh();
    // The menu is toggled before the zoom is read, so the press that opens it already freezes the
    // zoom in this frame.
    if (inputState->menuPress) ToggleMainMenu();
  }
  if (handleZoomInput) UpdateZoomInput();
  float dt = engine().time().deltaTime;
  if (dt > 0 && !dead) UpdateHungerAndThirst(dt);
  UpdateOverlays(static_cast<float>(engine().time().time));
  UpdateHud();
}

void PlayerController::LateTick() {
  PlaceCrosshair();
}

void PlayerController::PlaceCrosshair() {
  ui::RectLayout* rect = crosshairUiRect.Get();
  if (!rect) return;
  // The layout's own offsets are remembered once per rect, and the shift is added to them rather
  // than to the current offsets; otherwise it would pile up frame after frame. Without an aim
  // point, or with the point behind the camera, the shift stays zero and the crosshair returns to
  // its authored place.
  if (crosshairBase_ != rect) {
    crosshairBase_.Reset(rect);
    crosshairMin_ = rect->offsetMin;
    crosshairMax_ = rect->offsetMax;
  }
  math::Vec2 shift{0, 0};
  WeaponSlot* slot = WeaponInventory::InHand(weaponInventory.Get());
  std::optional<math::Vec3> point = slot ? slot->CrosshairPoint() : std::nullopt;
  render::Camera* cam = point ? render::Camera::main(engine()) : nullptr;
  if (cam) {
    math::Vec3 screen = cam->WorldToScreenPoint(*point);
    if (screen.z > 0) {
      float w = static_cast<float>(cam->pixelWidth());
      float h = static_cast<float>(cam->pixelHeight());
      // Camera points count y from the bottom; layouts from the top.
      shift = {screen.x - w * 0.5f, (h - screen.y) - h * 0.5f};
      const ui::Canvas* canvas = rect->gameObject().GetComponentInParent<ui::Canvas>();
      float scale = canvas ? canvas->ScaleFactor() : 1.0f;
      if (scale > 0) shift /= scale;
    }
  }
  rect->offsetMin = crosshairMin_ + shift;
  rect->offsetMax = crosshairMax_ + shift;
}

// Death forces the zoom off. While the menu is shown, or without an InputState, the zoom keeps its
// last value. The crosshair is switched only when the zoom changes, so other code's switching of
// it is left alone in between.
void PlayerController::UpdateZoomInput() {
  bool wasZoomed = zoomed;
  if (dead) {
    zoomed = false;
  } else if (inputState && !menuShown) {
    if (toggleZoom) {
      if (inputState->zoomPress) zoomed = !zoomed;
    } else {
      zoomed = inputState->zoomHold;
    }
  }
  if (zoomed != wasZoomed) SetActiveIf(crosshairUiObj, !zoomed && !dead);
}

void PlayerController::UpdateHungerAndThirst(float dt) {
  if (usingHunger) AddHunger(hungerRate * dt);
  if (usingThirst) AddThirst(thirstRate * dt);
  // A need with a maximum of 0 or less never counts as full; without that test its points, clamped
  // to 0, would reach the maximum at once and hurt the player.
  bool starving = usingHunger && maxHungerPoints > 0 && hungerPoints >= maxHungerPoints;
  bool parched = usingThirst && maxThirstPoints > 0 && thirstPoints >= maxThirstPoints;
  // Starving and parched together cost the same as either alone: starvationDamage points a second.
  // Each dose also renews lastDamageTime, which keeps the pain overlay at full strength while it
  // lasts.
  if (starving || parched) ApplyDamage(starvationDamage * dt, transform().position());
}

void PlayerController::UpdateOverlays(float now) {
  // A negative hitTime means no hit has been marked yet.
  bool marker = hitTime >= 0 && now - hitTime < hitMarkerTime;
  if (marker != hitMarkerShown_) {
    hitMarkerShown_ = marker;
    SetActiveIf(hitmarkerUiObj, marker);
  }
  float alpha = 0;
  if (lastDamageTime >= 0 && painFadeTime > 0)
    alpha = painFadeAlpha * (1 - (now - lastDamageTime) / painFadeTime);
  bool pain = alpha > 0;
  // Set before the object is switched on, so that the overlay does not appear with the alpha left
  // from an earlier wound.
  if (pain) SetAlpha(painFadeObj, alpha);
  if (pain != painShown_) {
    painShown_ = pain;
    SetActiveIf(painFadeObj, pain);
  }
}

void PlayerController::UpdateHud() {
  // Rounded up, so that 0.3 health reads 1 and the label shows 0 only when nothing is left.
  int shownHealth = static_cast<int>(std::ceil(std::max(health, 0.0f)));
  if (shownHealth != shownHealth_) {
    shownHealth_ = shownHealth;
    std::string text = std::to_string(shownHealth);
    SetLabel(healthUiObj, text);
    SetLabel(healthUiObjShadow, text);
  }
  int hungerActive = usingHunger ? 1 : 0;
  if (hungerActive != shownHungerActive_) {
    shownHungerActive_ = hungerActive;
    SetActiveIf(hungerUiObj, usingHunger);
    SetActiveIf(hungerUiObjShadow, usingHunger);
  }
  int thirstActive = usingThirst ? 1 : 0;
  if (thirstActive != shownThirstActive_) {
    shownThirstActive_ = thirstActive;
    SetActiveIf(thirstUiObj, usingThirst);
    SetActiveIf(thirstUiObjShadow, usingThirst);
  }
  int shownHunger = static_cast<int>(hungerPoints);
  // Hunger is cut to whole points, so 42.9 reads 42. The remembered number is not updated while
  // hunger is unused, so a value that changed meanwhile is written once it is switched on.
  if (usingHunger && shownHunger != shownHunger_) {
    shownHunger_ = shownHunger;
    SetLabel(hungerUiObj, std::to_string(shownHunger));
    SetLabel(hungerUiObjShadow, std::to_string(shownHunger));
  }
  int shownThirst = static_cast<int>(thirstPoints);
  if (usingThirst && shownThirst != shownThirst_) {
    shownThirst_ = shownThirst;
    SetLabel(thirstUiObj, std::to_string(shownThirst));
    SetLabel(thirstUiObjShadow, std::to_string(shownThirst));
  }
}

void PlayerController::ApplyDamage(float amount, math::Vec3 from, DamageCause cause) {
  // Written as !(amount > 0) so that NaN is refused along with zero and negative amounts; a NaN
  // let through would spoil health for good.
  if (dead || invulnerable || !(amount > 0)) return;
  health -= amount;
  // Time, source and cause are recorded before Die runs, so the game's playerDied handler can read
  // what killed the player.
  lastDamageTime = static_cast<float>(engine().time().time);
  lastDamageFrom = from;
  lastDamageCause = cause;
  if (health <= 0) Die();
}

void PlayerController::TakeDamage(float amount) {
  // Damage without a known source is given the player's own position as its origin.
  ApplyDamage(amount, transform().position());
}

void PlayerController::HealPlayer(float amount) {
  if (dead || !(amount > 0)) return;
  health = std::min(health + amount, maximumHealth);
}

void PlayerController::AddHunger(float amount) {
  // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow.
  // Negative amounts reduce hunger, down to 0.
  hungerPoints = std::clamp(hungerPoints + amount, 0.0f, std::max(maxHungerPoints, 0.0f));
}

void PlayerController::AddThirst(float amount) {
  thirstPoints = std::clamp(thirstPoints + amount, 0.0f, std::max(maxThirstPoints, 0.0f));
}

void PlayerController::ShowHitMarker() {
  hitTime = static_cast<float>(engine().time().time);
  // Shown at once, with the flag set to match, so that UpdateOverlays sees a change and hides the
  // marker when hitMarkerTime has run out. A further hit restarts that time.
  hitMarkerShown_ = true;
  SetActiveIf(hitmarkerUiObj, true);
}

void PlayerController::Die() {
  health = 0;
  if (dead) return;
  dead = true;
  zoomed = false;
  SetActiveIf(crosshairUiObj, false);
  // Kept apart from dead, which is an exposed field: if something clears dead and the player dies
  // again, the game is still told only once.
  if (diedReported_) return;
  diedReported_ = true;
  if (Exports().playerDied)
    Exports().playerDied(*this);
  else
    engine::Log::Warning(
        "PlayerController: the player died but the game set no Exports().playerDied; "
        "the level will not end");
}

void PlayerController::RestartMap() {
  // Time must run again before the fade starts, since the fade counts deltaTime and the open menu
  // had set the scale to 0.
  engine().SetTimeScale(1);
  if (menuShown && mainMenu) mainMenu->SetEnabled(false);
  menuShown = false;
  paused = false;
  // Ends a fade already under way, so that a second call starts it over instead of running two
  // that would each load the scene.
  StopSequence("RestartMap");
  // Without a fade time, or on an inactive object, the scene is loaded directly. This also keeps
  // RestartFade from dividing by zero.
  if (restartFadeTime > 0 && gameObject().activeInHierarchy()) {
    StartSequence("RestartMap", RestartFade());
  } else {
    engine().LoadScene(engine().activeSceneName());
  }
}

engine::Sequence PlayerController::RestartFade() {
  // Made transparent before it is switched on, so the picture does not flash up at its old alpha.
  // The scene loads only after alpha has reached 1.
  SetAlpha(levelLoadFadeObj, 0);
  SetActiveIf(levelLoadFadeObj, true);
  float elapsed = 0;
  while (elapsed < restartFadeTime) {
    co_await engine::NextFrame{};
    elapsed += engine().time().deltaTime;
    SetAlpha(levelLoadFadeObj, std::min(elapsed / restartFadeTime, 1.0f));
  }
  engine().LoadScene(engine().activeSceneName());
}

void PlayerController::ToggleMainMenu() {
  if (!useMainMenu || !mainMenu) return;
  if (!menuShown) {
    mainMenu->SetEnabled(true);
    menuShown = true;
    paused = true;
    // Remembered so that closing the menu restores the scale in force before: a game running at
    // 0.5 goes back to 0.5, not to 1.
    rememberedTimeScale = engine().time().timeScale;
    engine().SetTimeScale(0);
  } else {
    mainMenu->SetEnabled(false);
    menuShown = false;
    paused = false;
    engine().SetTimeScale(rememberedTimeScale);
  }
}

void PlayerController::SetMainMenu(engine::Component* menu, bool useMenu) {
  mainMenu.Reset(menu);
  useMainMenu = useMenu;
}

AmmoReadout* PlayerController::ammoText() const {
  // Null when the HUD gave no ammo object or it has no readout, so callers must check.
  return ammoUiObj ? ammoUiObj->GetComponent<AmmoReadout>() : nullptr;
}

AmmoReadout* PlayerController::ammoTextShadow() const {
  return ammoUiObjShadow ? ammoUiObjShadow->GetComponent<AmmoReadout>() : nullptr;
}

void PlayerController::Describe(engine::TypeBuilder<PlayerController>& b) {
  b.Field("health", &PlayerController::health)
      .Field("maximumHealth", &PlayerController::maximumHealth)
      .Field("invulnerable", &PlayerController::invulnerable)
      .Field("dead", &PlayerController::dead)
      .Field("usingHunger", &PlayerController::usingHunger)
      .Field("usingThirst", &PlayerController::usingThirst)
      .Field("hungerPoints", &PlayerController::hungerPoints)
      .Field("maxHungerPoints", &PlayerController::maxHungerPoints)
      .Field("hungerRate", &PlayerController::hungerRate)
      .Field("thirstPoints", &PlayerController::thirstPoints)
      .Field("maxThirstPoints", &PlayerController::maxThirstPoints)
      .Field("thirstRate", &PlayerController::thirstRate)
      .Field("starvationDamage", &PlayerController::starvationDamage)
      .Field("zoomed", &PlayerController::zoomed)
      .Field("handleZoomInput", &PlayerController::handleZoomInput)
      .Field("toggleZoom", &PlayerController::toggleZoom)
      .Field("canBackstab", &PlayerController::canBackstab)
      .Field("showAmmo", &PlayerController::showAmmo)
      .Field("hitTime", &PlayerController::hitTime)
      .Field("hitMarkerTime", &PlayerController::hitMarkerTime)
      .Field("lastDamageTime", &PlayerController::lastDamageTime)
      .Field("lastDamageFrom", &PlayerController::lastDamageFrom)
      .Field("lastDamageCause", &PlayerController::lastDamageCause)
      .Field("painFadeTime", &PlayerController::painFadeTime)
      .Field("painFadeAlpha", &PlayerController::painFadeAlpha)
      .Field("gameType", &PlayerController::gameType)
      .Field("useMainMenu", &PlayerController::useMainMenu)
      .Field("menuShown", &PlayerController::menuShown)
      .Field("paused", &PlayerController::paused)
      .Field("rememberedTimeScale", &PlayerController::rememberedTimeScale)
      .Field("restartFadeTime", &PlayerController::restartFadeTime)
      .Field("canvasObj", &HudRefs::canvasObj)
      .Field("painFadeObj", &HudRefs::painFadeObj)
      .Field("levelLoadFadeObj", &HudRefs::levelLoadFadeObj)
      .Field("healthUiObj", &HudRefs::healthUiObj)
      .Field("healthUiObjShadow", &HudRefs::healthUiObjShadow)
      .Field("ammoUiObj", &HudRefs::ammoUiObj)
      .Field("ammoUiObjShadow", &HudRefs::ammoUiObjShadow)
      .Field("hungerUiObj", &HudRefs::hungerUiObj)
      .Field("hungerUiObjShadow", &HudRefs::hungerUiObjShadow)
      .Field("thirstUiObj", &HudRefs::thirstUiObj)
      .Field("thirstUiObjShadow", &HudRefs::thirstUiObjShadow)
      .Field("helpGuiObj", &HudRefs::helpGuiObj)
      .Field("helpGuiObjShadow", &HudRefs::helpGuiObjShadow)
      .Field("waveUiObj", &HudRefs::waveUiObj)
      .Field("waveUiObjShadow", &HudRefs::waveUiObjShadow)
      .Field("warmupUiObj", &HudRefs::warmupUiObj)
      .Field("warmupUiObjShadow", &HudRefs::warmupUiObjShadow)
      .Field("crosshairUiObj", &HudRefs::crosshairUiObj)
      .Field("crosshairUiImage", &HudRefs::crosshairUiImage)
      .Field("crosshairUiRect", &HudRefs::crosshairUiRect)
      .Field("hitmarkerUiObj", &HudRefs::hitmarkerUiObj)
      .Field("movementController", &PlayerController::movementController)
      .Field("inputState", &PlayerController::inputState)
      .Field("mouseLook", &PlayerController::mouseLook)
      .Field("cameraRig", &PlayerController::cameraRig)
      .Field("weaponInventory", &PlayerController::weaponInventory);
  b.Op("TakeDamage", &PlayerController::TakeDamage)
      .Op("HealPlayer", &PlayerController::HealPlayer)
      .Op("AddHunger", &PlayerController::AddHunger)
      .Op("AddThirst", &PlayerController::AddThirst)
      .Op("ShowHitMarker", &PlayerController::ShowHitMarker)
      .Op("RestartMap", &PlayerController::RestartMap)
      .Op("ToggleMainMenu", &PlayerController::ToggleMainMenu);
  // After InputState (-100), before the movement (-50): the zoom state it sets this frame refuses a sprint.
  b.ExecutionOrder(-60);
}

// The constant exists only for its initializer, which registers the names of the causes during
// static initialization; lastDamageCause is exposed as a field of this enum. A new cause needs its
// entry here too.
[[maybe_unused]] static const bool kDamageCauseNames =
    engine::RegisterEnum<DamageCause>({{"Other", DamageCause::Other},
                                       {"Shot", DamageCause::Shot},
                                       {"Blast", DamageCause::Blast},
                                       {"Fall", DamageCause::Fall}});

LONGSHOT_REGISTER(PlayerController);

}  // namespace fps
