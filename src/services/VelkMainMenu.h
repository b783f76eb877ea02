#pragma once
// VelkMainMenu: the immediate-mode pause menu of a gameplay scene. While enabled it draws a titled box of
// ten buttons over the game: resume, restart, the three game types, and the player's options (all
// weapons, invulnerability, hunger and thirst, free-aim zooming) and exit.
//
// Lifecycle:
// - Enabled when the scene loads. Before the first tick it finds the player through the main camera's
//   CameraRig (the level may spawn it a moment later: the menu then looks again each frame for a while),
//   registers itself as the player's menu, adds its own 2D audio source, activates the NPC group of the
//   stored "Game Type" (every other group inactive) and disables itself. From then on it is enabled exactly
//   while it is shown.
// - The player's controller opens and closes it on the menu input (while `useMainMenu`), freezing the
//   time scale while it is open. "Resume Game" closes it in the next tick with the same result.
//   "Restart Map" and the game-type buttons close it at once and leave the time scale to the restart.
// - Styles are built on the first GUI pass; a toggle's colour follows the player's state at that moment
//   and afterwards only the menu's own presses repaint it.
//
// "Game Type" (0 story, 1 faction war, 2 wave survival) is read and written directly in the key/value
// store: it is not the level selection's "GameMode". A stored value outside 0..2 activates the story
// group. Without three NPC groups the game-type buttons are grey and only beep.
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/engine/Registry.h"
#include "platform/gui/Rect.h"
#include "platform/gui/Style.h"

namespace fps {
class PlayerController;
class WeaponPivotControl;
}  // namespace fps

namespace game {

class VelkMainMenu : public engine::Component {
 public:
  engine::Ref<fps::PlayerController> FPSPlayerComponent;
  bool useMainMenu = true;
  bool scaleWithScreenSize = false;
  std::vector<engine::Ref<engine::GameObject>> NpcGroups;
  std::string font;
  math::Color GuiTint{1, 1, 1, 1};
  math::Color btnTextColor{1, 1, 1, 1};
  math::Color btnActiveTextColor{1, 0.84f, 0.25f, 1};
  bool initSyles = false;
  float fontSizeScaled = 0.025f;
  float titleFontSizeScaled = 0.03f;
  int fontSize = 14;
  int titleFontSize = 14;
  float menuPosV = 0.3f;
  float menuPosH = 0.5f;
  float buttonHeight = 40;
  float buttonWidth = 200;
  float buttonHeightScaled = 0.075f;
  float buttonWidthScaled = 0.31f;
  float buttonHeightAmt = 0;
  float buttonWidthAmt = 0;
  float buttonSpacing = 10;
  float buttonV = 0;
  float buttonH = 0;
  bool resumePress = false;
  engine::Ref<audio::AudioSource> aSource;
  std::string buttonClickFx;
  float buttonFxVol = 1;
  std::string invulClickFx;
  float invulFxVol = 1;
  std::string giveAllClickFx;
  float giveAllFxVol = 1;
  std::string beepClickFx;
  float beepFxVol = 1;
  gui::Style toggleButtonStyle1, toggleButtonStyle2, toggleButtonStyle3, mainButtonSyle, mapButtonStyle;
  bool npcGoupsNull = false;
  gui::Style titleStyle;
  bool hungerThirstActive = false;

  static constexpr const char* kTitle = "Velk - Main Menu";
  static constexpr int kGameTypeCount = 3;

  // The sizes and rectangles of one GUI pass.
  struct Layout {
    float buttonHeight = 0, buttonWidth = 0;
    int buttonFontSize = 0, titleFontSize = 0;
    float x0 = 0, y0 = 0;
    gui::Rect background{}, title{};
    // Row k of the left column is left[k], of the right column right[k].
    gui::Rect left[5]{}, right[5]{};
  };
  // The layout for a screen of `width` × `height` pixels with this menu's size fields.
  Layout ComputeLayout(float width, float height) const;
  // The group the stored game type selects: 0..2 as stored, anything else 0.
  static int GroupIndex(int storedGameType);

  void PlayButtonFx(const std::string& clip, float vol);

  void OnStart() override;
  void Tick() override;
  void OnGui(gui::Gui& gui) override;

  static void Describe(engine::TypeBuilder<VelkMainMenu>& b);

 private:
  static constexpr int kPlayerWaitFrames = 30;

  bool FindPlayer();
  engine::Sequence WaitForPlayer();
  void InitStyles(gui::Gui& gui);
  void ChooseGameType(int type);
  fps::WeaponPivotControl* Pivot() const;
};

}  // namespace game
