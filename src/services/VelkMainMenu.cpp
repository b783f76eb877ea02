/*
 * Draws and runs an immediate-mode menu whose enabled flag doubles as its visibility. OnStart
 * looks for the player, selects the NPC group and disables the component; the player controller
 * receives a pointer to this menu through FindPlayer. Each OnGui pass recomputes the layout, draws
 * the buttons and handles a press in the same call. A resume press only raises a flag that Tick
 * consumes, whereas restart and accepted game-type presses disable the menu straight away. Player
 * state is changed directly on the controller, and the toggle styles are repainted to match.
 */
#include "services/VelkMainMenu.h"

#include <cmath>

#include "foundations/PlayerPrefsManager.h"
#include "platform/device/DefaultDevice.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/fps/CameraRig.h"
#include "platform/fps/PlayerController.h"
#include "platform/fps/WeaponInventory.h"
#include "platform/fps/WeaponPivotControl.h"
#include "platform/gui/Gui.h"
#include "platform/render/Camera.h"
#include "platform/store/DefaultStore.h"

namespace game {

namespace {

// Grey marks both a toggle that is off and the game-type buttons when their groups are incomplete.
constexpr math::Color kGrey{0.5f, 0.5f, 0.5f, 1};
constexpr math::Color kWhite{1, 1, 1, 1};

// Sizes round to the nearest integer, halves to the even one (the default rounding mode).
int RoundEven(float v) {
  return static_cast<int>(std::nearbyint(v));
}

// All three states get the same colour, so hovering over a toggle does not hide whether it is on
// or off. The main buttons are coloured separately because they turn white on hover.
void Paint(gui::Style& style, const math::Color& color) {
  style.normal.textColor = color;
  style.active.textColor = color;
  style.hover.textColor = color;
}

// An absent key reads as 0, the same group that GroupIndex falls back to.
int StoredGameType() {
  return store::DefaultStore().GetInt(PlayerPrefsManager::kGameTypeKey, 0);
}

void StoreGameType(int type) {
  store::DefaultStore().SetInt(PlayerPrefsManager::kGameTypeKey, type);
}

}  // namespace

int VelkMainMenu::GroupIndex(int storedGameType) {
  return storedGameType >= 0 && storedGameType < kGameTypeCount ? storedGameType : 0;
}

// Depends only on its arguments and the size fields. With the default fields on an 800 × 600
// screen, x0 is 400 - 200 - 5 = 195 and y0 is 180, so the columns span 195 to 395 and 405 to 605,
// and the background is {185, 130, 430, 300}.
VelkMainMenu::Layout VelkMainMenu::ComputeLayout(float width, float height) const {
  Layout l;
  if (scaleWithScreenSize) {
    // Only the button height follows the screen height; both font sizes scale with the width. At
    // 1280 × 720 the default factors give a height of 54, a width of 397 (from 396.8), a button
    // font of 32 and a title font of 38 (from 38.4).
    l.buttonHeight = static_cast<float>(RoundEven(buttonHeightScaled * height));
    l.buttonWidth = static_cast<float>(RoundEven(buttonWidthScaled * width));
    l.buttonFontSize = RoundEven(fontSizeScaled * width);
    l.titleFontSize = RoundEven(titleFontSizeScaled * width);
  } else {
    l.buttonHeight = buttonHeight;
    l.buttonWidth = buttonWidth;
    l.buttonFontSize = fontSize;
    l.titleFontSize = titleFontSize;
  }
  const float s = buttonSpacing, bh = l.buttonHeight, bw = l.buttonWidth;
  // menuPosH places the middle of the gap between the columns, hence the half spacing. menuPosV
  // places the top of the first button row, and the title sits one row above it.
  l.x0 = menuPosH * width - bw - 0.5f * s;
  l.y0 = menuPosV * height;
  // Six rows: the title and five rows of buttons. A change to the number of rows has to be made
  // here, in the loop below and in the array sizes of Layout.
  l.background = {l.x0 - s, l.y0 - bh - s, 3 * s + 2 * bw, 6 * (s + bh)};
  l.title = {l.x0 - s, l.y0 - bh - s, 3 * s + 2 * bw, bh};
  for (int k = 0; k < 5; ++k) {
    const float y = l.y0 + static_cast<float>(k) * (bh + s);
    l.left[k] = {l.x0, y, bw, bh};
    l.right[k] = {l.x0 + bw + s, y, bw, bh};
  }
  return l;
}

// One source serves all the buttons, so its volume and clip are overwritten by each press and hold
// the values of the latest one.
void VelkMainMenu::PlayButtonFx(const std::string& clip, float vol) {
  if (!aSource) return;
  aSource->volume = vol;
  aSource->clip = clip;
  aSource->Play();
}

// Looked up on each call and not cached, so a change in the player's object tree is noticed at the
// next use.
fps::WeaponPivotControl* VelkMainMenu::Pivot() const {
  if (!FPSPlayerComponent) return nullptr;
  return FPSPlayerComponent->gameObject().GetComponentInChildren<fps::WeaponPivotControl>(true);
}

// A player named by the camera's rig replaces an already assigned FPSPlayerComponent; otherwise
// the assigned one is kept, and the scene search is the last resort. Registration with the player
// happens only on success, so a failed call can simply be repeated.
bool VelkMainMenu::FindPlayer() {
  if (auto* camera = render::Camera::main(engine()))
    if (auto* rig = camera->gameObject().GetComponent<fps::CameraRig>(); rig && rig->playerObj)
      FPSPlayerComponent = rig->playerObj->GetComponent<fps::PlayerController>();
  if (!FPSPlayerComponent) FPSPlayerComponent = engine().FindFirst<fps::PlayerController>();
  if (!FPSPlayerComponent) return false;
  FPSPlayerComponent->SetMainMenu(this, useMainMenu);
  // One flag stands for both needs, and it is taken from thirst alone.
  hungerThirstActive = FPSPlayerComponent->usingThirst;
  return true;
}

engine::Sequence VelkMainMenu::WaitForPlayer() {
  // The level spawns the player in the same start pass, after this menu's start-up, or a few frames later
  // when its loader shows the level late.
  for (int frame = 0; frame < kPlayerWaitFrames; ++frame) {
    // The wait comes before the search because OnStart has just tried without success.
    co_await engine::NextFrame{};
    if (FindPlayer()) co_return;
  }
  engine::Log::Warning("VelkMainMenu: no player in the scene; the pause menu cannot be opened");
}

void VelkMainMenu::OnStart() {
  aSource = gameObject().AddComponent<audio::AudioSource>();
  aSource->spatialBlend = 0;
  aSource->volume = 1;
  aSource->playOnAwake = false;

  if (!FindPlayer()) StartSequence("WaitForPlayer", WaitForPlayer());

  // A single empty entry among the first three switches off game-type selection altogether.
  // Entries beyond the third are not checked, but they are deactivated below if set.
  npcGoupsNull = NpcGroups.size() < kGameTypeCount;
  for (int i = 0; i < kGameTypeCount && !npcGoupsNull; ++i)
    if (!NpcGroups[static_cast<std::size_t>(i)]) npcGoupsNull = true;
  if (!npcGoupsNull) {
    for (auto& group : NpcGroups)
      if (group) group->SetActive(false);
    // No null test is needed: GroupIndex yields 0 to 2, and the loop above has established that
    // those three are set. Activation has to follow the deactivating loop, or it would be undone.
    NpcGroups[static_cast<std::size_t>(GroupIndex(StoredGameType()))]->SetActive(true);
  }
  // Disabling leaves the player's sequence running: sequences stop only with the object.
  SetEnabled(false);
}

void VelkMainMenu::Tick() {
  if (!resumePress) return;
  // Cleared first, so that the menu does not close itself again the next time it is opened.
  resumePress = false;
  if (FPSPlayerComponent) {
    // The remembered scale is restored instead of a fixed 1: if it holds 0.5, the game resumes at
    // half speed. Without a player the menu just hides and the time scale stays as it is.
    engine().SetTimeScale(FPSPlayerComponent->rememberedTimeScale);
    FPSPlayerComponent->paused = false;
    FPSPlayerComponent->menuShown = false;
  }
  SetEnabled(false);
}

// The styles are copies of the skin's, so painting them leaves the skin's button and box alone.
// The map buttons are coloured here once, which relies on OnStart having settled npcGoupsNull
// before the first GUI pass.
void VelkMainMenu::InitStyles(gui::Gui& gui) {
  for (gui::Style* s :
       {&toggleButtonStyle1, &toggleButtonStyle2, &toggleButtonStyle3, &mainButtonSyle, &mapButtonStyle})
    *s = gui.skin.button;
  titleStyle = gui.skin.box;
  if (npcGoupsNull) {
    Paint(mapButtonStyle, kGrey);
  } else {
    mapButtonStyle.normal.textColor = btnTextColor;
    mapButtonStyle.active.textColor = btnTextColor;
    mapButtonStyle.hover.textColor = kWhite;
  }
  gui.skin.font = font;
  const bool invulnerable = FPSPlayerComponent && FPSPlayerComponent->invulnerable;
  const auto* pivot = Pivot();
  Paint(toggleButtonStyle1, invulnerable ? btnActiveTextColor : kGrey);
  Paint(toggleButtonStyle3, pivot && pivot->deadZoneZooming ? btnActiveTextColor : kGrey);
  Paint(toggleButtonStyle2, hungerThirstActive ? btnActiveTextColor : kGrey);
  initSyles = true;
}

void VelkMainMenu::ChooseGameType(int type) {
  if (npcGoupsNull) {
    PlayButtonFx(beepClickFx, beepFxVol);
    return;
  }
  // Stored before the restart, so that a menu starting up afterwards reads the new type and
  // activates its group.
  StoreGameType(type);
  if (FPSPlayerComponent) FPSPlayerComponent->RestartMap();
  PlayButtonFx(buttonClickFx, buttonFxVol);
  SetEnabled(false);
}

void VelkMainMenu::OnGui(gui::Gui& gui) {
  if (!initSyles) InitStyles(gui);
  gui.color = GuiTint;
  // Assigned in every pass, so a change to btnTextColor shows on the main buttons at once; the
  // game-type buttons keep the colour from InitStyles.
  mainButtonSyle.normal.textColor = btnTextColor;
  mainButtonSyle.active.textColor = btnTextColor;
  mainButtonSyle.hover.textColor = kWhite;

  const Layout l = ComputeLayout(gui.ScreenWidth(), gui.ScreenHeight());
  // These two, like buttonH and buttonV below, only record the computed layout; ComputeLayout does
  // not read them, so writing to them moves nothing.
  buttonHeightAmt = l.buttonHeight;
  buttonWidthAmt = l.buttonWidth;
  for (gui::Style* s :
       {&toggleButtonStyle1, &toggleButtonStyle2, &toggleButtonStyle3, &mainButtonSyle, &mapButtonStyle})
    s->fontSize = l.buttonFontSize;
  titleStyle.fontSize = l.titleFontSize;
  titleStyle.normal.textColor = kWhite;
  buttonH = l.x0;
  buttonV = l.y0;

  gui.Box(l.background, "", &gui.skin.box);
  gui.Box(l.title, kTitle, &titleStyle);

  // May be null. The buttons are drawn all the same, and each handler checks before using the
  // player.
  fps::PlayerController* player = FPSPlayerComponent.Get();
  if (gui.Button(l.left[0], "Resume Game", &mainButtonSyle)) {
    resumePress = true;
    PlayButtonFx(buttonClickFx, buttonFxVol);
  }
  if (gui.Button(l.left[1], "Restart Map", &mainButtonSyle)) {
    if (player) player->RestartMap();
    PlayButtonFx(buttonClickFx, buttonFxVol);
    SetEnabled(false);
  }
  if (gui.Button(l.left[2], "Story Mode", &mapButtonStyle)) ChooseGameType(0);
  if (gui.Button(l.left[3], "Faction War", &mapButtonStyle)) ChooseGameType(1);
  if (gui.Button(l.left[4], "Wave Survival", &mapButtonStyle)) ChooseGameType(2);

  if (gui.Button(l.right[0], "Give All Weapons", &mainButtonSyle)) {
    if (player && player->weaponInventory) player->weaponInventory->GiveAllWeapons();
    PlayButtonFx(giveAllClickFx, giveAllFxVol);
  }
  // The button call has to stand to the left of the player test: with the order reversed,
  // short-circuiting would leave the button undrawn whenever there is no player.
  if (gui.Button(l.right[1], "Invulnerable", &toggleButtonStyle1) && player) {
    if (player->invulnerable) {
      PlayButtonFx(beepClickFx, beepFxVol);
      player->invulnerable = false;
      Paint(toggleButtonStyle1, kGrey);
    } else {
      player->invulnerable = true;
      PlayButtonFx(invulClickFx, invulFxVol);
      Paint(toggleButtonStyle1, btnActiveTextColor);
    }
  }
  if (gui.Button(l.right[2], "Hunger and Thirst", &toggleButtonStyle2) && player) {
    // Decided by the menu's own flag, not by the player's fields, and both needs are switched
    // together.
    if (hungerThirstActive) {
      hungerThirstActive = false;
      player->usingHunger = false;
      player->usingThirst = false;
      PlayButtonFx(beepClickFx, beepFxVol);
      Paint(toggleButtonStyle2, kGrey);
    } else {
      PlayButtonFx(buttonClickFx, buttonFxVol);
      player->usingHunger = true;
      player->usingThirst = true;
      // Passes the whole maximum as a negative amount, so that points from an earlier spell do not
      // carry over: with a maximum of 100 it adds -100, enough to cancel a full meter.
      player->AddHunger(-player->maxHungerPoints);
      player->AddThirst(-player->maxThirstPoints);
      hungerThirstActive = true;
      Paint(toggleButtonStyle2, btnActiveTextColor);
    }
  }
  if (gui.Button(l.right[3], "Free Aim Zooming", &toggleButtonStyle3)) {
    if (auto* pivot = Pivot()) {
      pivot->ToggleDeadZoneZooming();
      // Read back after the toggle, so the sound and colour follow the state the pivot really has.
      if (pivot->deadZoneZooming) {
        PlayButtonFx(buttonClickFx, buttonFxVol);
        Paint(toggleButtonStyle3, btnActiveTextColor);
      } else {
        PlayButtonFx(beepClickFx, beepFxVol);
        Paint(toggleButtonStyle3, kGrey);
      }
    }
  }
  if (gui.Button(l.right[4], "Exit Game", &mainButtonSyle)) {
    // Resetting the type before quitting makes the next run begin with group 0, whichever was
    // played last.
    StoreGameType(0);
    PlayButtonFx(buttonClickFx, buttonFxVol);
    device::DefaultDevice().Quit();
    engine().RequestQuit();
  }
}

void VelkMainMenu::Describe(engine::TypeBuilder<VelkMainMenu>& b) {
  b.Field("FPSPlayerComponent", &VelkMainMenu::FPSPlayerComponent)
      .Field("useMainMenu", &VelkMainMenu::useMainMenu)
      .Field("scaleWithScreenSize", &VelkMainMenu::scaleWithScreenSize)
      .Field("NpcGroups", &VelkMainMenu::NpcGroups)
      .Field("font", &VelkMainMenu::font)
      .Field("GuiTint", &VelkMainMenu::GuiTint)
      .Field("btnTextColor", &VelkMainMenu::btnTextColor)
      .Field("btnActiveTextColor", &VelkMainMenu::btnActiveTextColor)
      .Field("initSyles", &VelkMainMenu::initSyles)
      .Field("fontSizeScaled", &VelkMainMenu::fontSizeScaled)
      .Field("titleFontSizeScaled", &VelkMainMenu::titleFontSizeScaled)
      .Field("fontSize", &VelkMainMenu::fontSize)
      .Field("titleFontSize", &VelkMainMenu::titleFontSize)
      .Field("menuPosV", &VelkMainMenu::menuPosV)
      .Field("menuPosH", &VelkMainMenu::menuPosH)
      .Field("buttonHeight", &VelkMainMenu::buttonHeight)
      .Field("buttonWidth", &VelkMainMenu::buttonWidth)
      .Field("buttonHeightScaled", &VelkMainMenu::buttonHeightScaled)
      .Field("buttonWidthScaled", &VelkMainMenu::buttonWidthScaled)
      .Field("buttonHeightAmt", &VelkMainMenu::buttonHeightAmt)
      .Field("buttonWidthAmt", &VelkMainMenu::buttonWidthAmt)
      .Field("buttonSpacing", &VelkMainMenu::buttonSpacing)
      .Field("buttonV", &VelkMainMenu::buttonV)
      .Field("buttonH", &VelkMainMenu::buttonH)
      .Field("resumePress", &VelkMainMenu::resumePress)
      .Field("aSource", &VelkMainMenu::aSource)
      .Field("buttonClickFx", &VelkMainMenu::buttonClickFx)
      .Field("buttonFxVol", &VelkMainMenu::buttonFxVol)
      .Field("invulClickFx", &VelkMainMenu::invulClickFx)
      .Field("invulFxVol", &VelkMainMenu::invulFxVol)
      .Field("giveAllClickFx", &VelkMainMenu::giveAllClickFx)
      .Field("giveAllFxVol", &VelkMainMenu::giveAllFxVol)
      .Field("beepClickFx", &VelkMainMenu::beepClickFx)
      .Field("beepFxVol", &VelkMainMenu::beepFxVol)
      .Field("npcGoupsNull", &VelkMainMenu::npcGoupsNull)
      .Field("hungerThirstActive", &VelkMainMenu::hungerThirstActive);
  b.Op("PlayButtonFx", &VelkMainMenu::PlayButtonFx);
  // After LevelManager (-10): when both start in the same pass, the player is there for this menu.
  b.ExecutionOrder(10);
}

LONGSHOT_REGISTER(VelkMainMenu);

}  // namespace game
