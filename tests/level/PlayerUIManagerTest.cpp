/*
 * Tests the HUD manager's handling of the auto-fire setting and its export of HUD references to
 * the fps framework. The setting is stored before the scene loads, and activation then sets the
 * fire button, the touch layout and the toggle from it. A touch on the toggle runs the other way:
 * its event calls ToggleAutoFire, which stores the new value, updates both fire controls and
 * notifies the weapon. A small weapon component defined here counts those notifications.
 */
#include "level/PlayerUIManager.h"

#include <gtest/gtest.h>

#include "LevelTestSupport.h"
#include "foundations/PlayerPrefsManager.h"
#include "platform/fps/GameExports.h"
#include "platform/input/InputModule.h"

namespace leveltest {
namespace {

using game::PlayerPrefsManager;

// Stands for the weapon component, which builds on the level code and is reached by its registered name.
class WeaponBehavior : public engine::Component {
 public:
  int initCalls = 0;
  void InitAutoFireMode() { ++initCalls; }
  static void Describe(engine::TypeBuilder<WeaponBehavior>& b) {
    // The method is published under this string. If it changed, the manager's call by name would
    // no longer arrive and initCalls would stay at 0.
    b.Op("InitAutoFireMode", &WeaponBehavior::InitAutoFireMode);
  }
};
LONGSHOT_REGISTER(WeaponBehavior);

class PlayerUIManagerTest : public LevelTest {
 protected:
  void Start(int autoFire) {
    // Must come before Load, because the manager takes the setting over while the scene starts.
    PlayerPrefsManager::SetAutoFireMode(autoFire);
    ASSERT_EQ(Load(GameplayScene({}, Json::parse(R"([
      {"name": "Canvas", "components": [{"type": "Canvas"},
        {"type": "PlayerUIManager", "canvasObj": "Canvas", "healthUiObj": "Canvas/Health",
         "crosshairUiObj": "Canvas/Crosshair", "crosshairUiImage": "Canvas/Crosshair",
         "crosshairUiRect": "Canvas/Crosshair", "hitmarkerUiObj": "Canvas/Hit", "fireButton": "Canvas/Fire",
         "autoFireToggle": "Canvas/AutoFire"}],
       "children": [{"name": "Health"}, {"name": "Hit"},
         {"name": "Crosshair", "components": [{"type": "Image"}, {"type": "RectLayout"}]},
         {"name": "Fire", "components": [{"type": "Button"}]},
         {"name": "AutoFire", "components": [{"type": "Toggle",
            "onValueChanged": [{"target": "Canvas#PlayerUIManager", "call": "ToggleAutoFire"}]}]}]},
      {"name": "Weapon", "components": [{"type": "WeaponBehavior"}]}])"))),
              "");
    Frames(1);
  }
  // Looked up on every call instead of being kept, since a further Start loads the scene again and
  // replaces the toggle.
  ui::Toggle& AutoFire() { return *eng.FindObject("Canvas/AutoFire")->GetComponent<ui::Toggle>(); }
  int InitCalls() { return eng.FindObject("Weapon")->GetComponent<WeaponBehavior>()->initCalls; }
  // Reads the input module's own layout, which is separate from the Canvas/Fire object, so both
  // have to be checked.
  bool TouchFireVisible() {
    return eng.Get<input::InputModule>().touchControls().Layout().Find(input::Button::kFire)->visible;
  }
};

TEST_F(PlayerUIManagerTest, ActivationFollowsTheStoredSetting) {
  // The value 3 stands for auto fire on and hides the fire button; 0 and 1 both leave it visible
  // with the toggle off.
  for (int stored : {3, 0, 1}) {
    SCOPED_TRACE(stored);
    Start(stored);
    EXPECT_EQ(Active("Canvas/Fire"), stored != 3);
    EXPECT_EQ(TouchFireVisible(), stored != 3) << "the touch controls' FIRE goes with the HUD's";
    EXPECT_EQ(AutoFire().isOn, stored == 3);
    EXPECT_EQ(InitCalls(), 0) << "setting the toggle from code fires nothing";
  }
}

TEST_F(PlayerUIManagerTest, TheTogglesTouchStoresTheSettingAndTellsTheWeapon) {
  Start(3);
  // Touch acts like the player's tap and fires onValueChanged, unlike a value set from code.
  // Switching off stores 0, switching on stores 3, and either one adds one weapon call.
  ASSERT_TRUE(AutoFire().Touch(false));
  EXPECT_EQ(PlayerPrefsManager::GetAutoFireMode(), 0);
  EXPECT_TRUE(Active("Canvas/Fire"));
  EXPECT_TRUE(TouchFireVisible());
  EXPECT_EQ(InitCalls(), 1);
  ASSERT_TRUE(AutoFire().Touch(true));
  EXPECT_EQ(PlayerPrefsManager::GetAutoFireMode(), 3);
  EXPECT_FALSE(Active("Canvas/Fire"));
  EXPECT_FALSE(TouchFireVisible());
  EXPECT_EQ(InitCalls(), 2);

  // The same tap now finds no weapon to notify, and the setting must be written all the same.
  eng.Destroy(eng.FindObject("Weapon"));
  ASSERT_TRUE(AutoFire().Touch(false));
  EXPECT_EQ(PlayerPrefsManager::GetAutoFireMode(), 0) << "without a weapon the setting is still stored";
}

TEST_F(PlayerUIManagerTest, TheFrameworkGetsTheHudThroughTheExportTable) {
  Start(3);
  // The table entry is itself a callable that may be unset, and its result is optional, so the two
  // are checked in turn before use.
  ASSERT_TRUE(fps::Exports().hud);
  std::optional<fps::HudRefs> hud = fps::Exports().hud();
  ASSERT_TRUE(hud);
  EXPECT_EQ(hud->canvasObj.Get(), eng.FindObject("Canvas"));
  EXPECT_EQ(hud->healthUiObj.Get(), eng.FindObject("Canvas/Health"));
  EXPECT_EQ(hud->crosshairUiImage.Get(), eng.FindObject("Canvas/Crosshair")->GetComponent<ui::Image>());
  EXPECT_EQ(hud->crosshairUiRect.Get(), eng.FindObject("Canvas/Crosshair")->GetComponent<ui::RectLayout>());
  EXPECT_EQ(hud->hitmarkerUiObj.Get(), eng.FindObject("Canvas/Hit"));
  // The scene gives no ammo object, so this reference stays empty while the others are filled.
  EXPECT_FALSE(hud->ammoUiObj);

  // The manager sits on the Canvas object and goes with it. The export can still be called but
  // must return no value.
  eng.Destroy(eng.FindObject("Canvas"));
  EXPECT_FALSE(fps::Exports().hud()) << "no HUD once the manager is gone";
}

}  // namespace
}  // namespace leveltest
