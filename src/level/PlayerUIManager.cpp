/*
 * Keeps the HUD, the touch controls and the weapon in step with the stored auto-fire setting, and
 * hands the HUD's references to the player controller. The preference store is the single source:
 * activation reads it to set up the button and the toggle, and a toggle change is written there
 * first and then applied from there. Creation publishes the component through the static instance,
 * and a later one replaces it.
 */
#include "level/PlayerUIManager.h"

#include "foundations/PlayerPrefsManager.h"
#include "level/Visibility.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/input/InputModule.h"

namespace game {

engine::Ref<PlayerUIManager> PlayerUIManager::instance;

namespace {

using Prefs = PlayerPrefsManager;

bool AutoFireOn() {
  return Prefs::IsSet(Prefs::GetAutoFireMode());
}

}  // namespace

void PlayerUIManager::OnCreate() {
  instance = this;
}

void PlayerUIManager::OnActivate() {
  ShowFireButton();
  if (autoFireToggle) autoFireToggle->SetIsOn(AutoFireOn());
}

// Reads the setting back from the store instead of taking it as an argument, so a caller that
// changes the setting must store it before calling this.
void PlayerUIManager::ShowFireButton() {
  const bool shown = !AutoFireOn();
  SetShown(fireButton, shown);
  // The HUD's fire button object stands for the touch controls' FIRE, which the front end draws and
  // hit-tests: it goes with it, or auto fire would still show (and take) a fire button.
  engine().Get<input::InputModule>().touchControls().SetButtonVisible(input::Button::kFire, shown);
}

// Works from the toggle's state after the change: it does not flip the stored value itself, so
// calling it twice with the same toggle state stores the same value.
void PlayerUIManager::ToggleAutoFire() {
  if (!autoFireToggle) {
    engine::Log::Error("PlayerUIManager: ToggleAutoFire needs autoFireToggle; the setting is unchanged");
    return;
  }
  // Must come before ShowFireButton() and the weapon's operation; otherwise the button would
  // follow the previous setting.
  Prefs::SetAutoFireMode(autoFireToggle->isOn ? Prefs::kTrue : Prefs::kFalse);
  ShowFireButton();
  // The weapon component lives in a module that builds on this one, so it is reached by its registered
  // name and operation rather than by its type.
  engine::Component* weapon = nullptr;
  // The callback returns true to go on and false to stop, so the walk ends at the first match. A
  // component without type information is passed over.
  engine().ForEachComponent(engine::FindMode::kActiveOnly, [&](engine::Component& c) {
    if (c.Type() && c.Type()->name == "WeaponBehavior") weapon = &c;
    return weapon == nullptr;
  });
  // With no active weapon in the scene there is nothing to tell; the setting is already stored and
  // the button already updated.
  if (!weapon) return;
  if (const engine::Operation* init = weapon->Type()->FindOperation("InitAutoFireMode"))
    init->invoke(*weapon, {});
  else
    engine::Log::Error(
        "PlayerUIManager: WeaponBehavior has no InitAutoFireMode operation; the weapon takes "
        "the new auto-fire setting only when it next reads it");
}

fps::HudRefs PlayerUIManager::Hud() const {
  // Designated initializers must follow the declaration order of fps::HudRefs, and a member left
  // out here silently gets its default value. Keep this list in step when a HUD reference is
  // added.
  return fps::HudRefs{.canvasObj = canvasObj,
                      .painFadeObj = painFadeObj,
                      .levelLoadFadeObj = levelLoadFadeObj,
                      .healthUiObj = healthUiObj,
                      .healthUiObjShadow = healthUiObjShadow,
                      .ammoUiObj = ammoUiObj,
                      .ammoUiObjShadow = ammoUiObjShadow,
                      .hungerUiObj = hungerUiObj,
                      .hungerUiObjShadow = hungerUiObjShadow,
                      .thirstUiObj = thirstUiObj,
                      .thirstUiObjShadow = thirstUiObjShadow,
                      .helpGuiObj = helpGuiObj,
                      .helpGuiObjShadow = helpGuiObjShadow,
                      .waveUiObj = waveUiObj,
                      .waveUiObjShadow = waveUiObjShadow,
                      .warmupUiObj = warmupUiObj,
                      .warmupUiObjShadow = warmupUiObjShadow,
                      .crosshairUiObj = crosshairUiObj,
                      .crosshairUiImage = crosshairUiImage,
                      .crosshairUiRect = crosshairUiRect,
                      .hitmarkerUiObj = hitmarkerUiObj};
}

void PlayerUIManager::Describe(engine::TypeBuilder<PlayerUIManager>& b) {
  using P = PlayerUIManager;
  // A new reference needs its own entry here as well as in the class. The last two, fireButton and
  // autoFireToggle, are absent from Hud() because this component uses them itself.
  b.Field("canvasObj", &P::canvasObj)
      .Field("painFadeObj", &P::painFadeObj)
      .Field("levelLoadFadeObj", &P::levelLoadFadeObj)
      .Field("healthUiObj", &P::healthUiObj)
      .Field("healthUiObjShadow", &P::healthUiObjShadow)
      .Field("ammoUiObj", &P::ammoUiObj)
      .Field("ammoUiObjShadow", &P::ammoUiObjShadow)
      .Field("hungerUiObj", &P::hungerUiObj)
      .Field("hungerUiObjShadow", &P::hungerUiObjShadow)
      .Field("thirstUiObj", &P::thirstUiObj)
      .Field("thirstUiObjShadow", &P::thirstUiObjShadow)
      .Field("helpGuiObj", &P::helpGuiObj)
      .Field("helpGuiObjShadow", &P::helpGuiObjShadow)
      .Field("waveUiObj", &P::waveUiObj)
      .Field("waveUiObjShadow", &P::waveUiObjShadow)
      .Field("warmupUiObj", &P::warmupUiObj)
      .Field("warmupUiObjShadow", &P::warmupUiObjShadow)
      .Field("crosshairUiObj", &P::crosshairUiObj)
      .Field("crosshairUiImage", &P::crosshairUiImage)
      .Field("crosshairUiRect", &P::crosshairUiRect)
      .Field("hitmarkerUiObj", &P::hitmarkerUiObj)
      .Field("fireButton", &P::fireButton)
      .Field("autoFireToggle", &P::autoFireToggle);
  b.Op("ToggleAutoFire", &P::ToggleAutoFire);
}

LONGSHOT_REGISTER(PlayerUIManager);

}  // namespace game
