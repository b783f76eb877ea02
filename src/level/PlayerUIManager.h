#pragma once
// PlayerUIManager: holds the gameplay HUD's references and runs the auto-fire switch.
//
// The framework's player controller copies the HUD references (canvasObj through hitmarkerUiObj) out of
// `instance` when it is created (through fps::Exports().hud, filled in FrameworkHooks.cpp), so the HUD
// must exist before the player is spawned.
//
// Auto fire ("AutoFireMode" 3): the weapon fires by itself and the fire button is hidden (the object and
// the touch controls' FIRE with it).
// - On activation: `fireButton` shown exactly when auto fire is off, `autoFireToggle` on exactly when it
//   is on (set from code: its binding does not fire).
// - ToggleAutoFire() (bound to the toggle): stores the toggle's state, shows or hides the fire button,
//   then tells the scene's weapon (the first active "WeaponBehavior", reached through the registry
//   because weapons build on the level code) to take the setting at once through InitAutoFireMode.
#include "platform/engine/Registry.h"
#include "platform/fps/GameExports.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/Toggle.h"

namespace game {

class PlayerUIManager : public engine::Component {
 public:
  static engine::Ref<PlayerUIManager> instance;

  engine::Ref<engine::GameObject> canvasObj;
  engine::Ref<engine::GameObject> painFadeObj;
  engine::Ref<engine::GameObject> levelLoadFadeObj;
  engine::Ref<engine::GameObject> healthUiObj;
  engine::Ref<engine::GameObject> healthUiObjShadow;
  engine::Ref<engine::GameObject> ammoUiObj;
  engine::Ref<engine::GameObject> ammoUiObjShadow;
  engine::Ref<engine::GameObject> hungerUiObj;
  engine::Ref<engine::GameObject> hungerUiObjShadow;
  engine::Ref<engine::GameObject> thirstUiObj;
  engine::Ref<engine::GameObject> thirstUiObjShadow;
  engine::Ref<engine::GameObject> helpGuiObj;
  engine::Ref<engine::GameObject> helpGuiObjShadow;
  engine::Ref<engine::GameObject> waveUiObj;
  engine::Ref<engine::GameObject> waveUiObjShadow;
  engine::Ref<engine::GameObject> warmupUiObj;
  engine::Ref<engine::GameObject> warmupUiObjShadow;
  engine::Ref<engine::GameObject> crosshairUiObj;
  engine::Ref<ui::Image> crosshairUiImage;
  engine::Ref<ui::RectLayout> crosshairUiRect;
  engine::Ref<engine::GameObject> hitmarkerUiObj;
  // The on-screen fire button.
  engine::Ref<engine::GameObject> fireButton;
  engine::Ref<ui::Toggle> autoFireToggle;

  void OnCreate() override;
  void OnActivate() override;
  void ToggleAutoFire();

  // The references the player controller copies.
  fps::HudRefs Hud() const;

  static void Describe(engine::TypeBuilder<PlayerUIManager>& b);

 private:
  void ShowFireButton();
};

}  // namespace game
