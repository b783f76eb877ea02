/*
 * Checks the menu's layout arithmetic on a bare VelkMainMenu, then its behaviour in a running
 * engine with a player, a weapon pivot and group objects. The fixture builds the scene, opens the
 * menu through the player and presses buttons by their text, running a frame after each step so
 * that it takes effect. Results are read from the preference store, the time scale, the player's
 * flags and the menu's styles and audio clip. A stored game type has to be written before the
 * scene is built, because start-up picks the group from it.
 */
#include "services/VelkMainMenu.h"

#include <cmath>

#include "ServicesTestSupport.h"
#include "foundations/PlayerPrefsManager.h"
#include "platform/device/DefaultDevice.h"
#include "platform/fps/PlayerController.h"
#include "platform/fps/WeaponPivotControl.h"
#include "platform/gui/Gui.h"

namespace game {
namespace {

// Rectangles of float arithmetic (0.3 × 720 is 216.00001 in floats) compared to a thousandth of a pixel.
::testing::AssertionResult RectIs(const gui::Rect& a, const gui::Rect& r) {
  // The tolerance is absolute. A NaN on either side fails, since every comparison with NaN is
  // false.
  auto near = [](float x, float y) { return std::abs(x - y) < 1e-3f; };
  if (near(a.x, r.x) && near(a.y, r.y) && near(a.width, r.width) && near(a.height, r.height))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "{" << a.x << ", " << a.y << ", " << a.width << ", " << a.height << "} is not {" << r.x << ", "
         << r.y << ", " << r.width << ", " << r.height << "}";
}

// The layout on screens of both kinds, checked against the arithmetic worked by hand.
TEST(VelkMainMenuLayoutTest, FixedSizes) {
  VelkMainMenu m;
  m.buttonHeight = 40;
  m.buttonWidth = 200;
  m.fontSize = 14;
  m.titleFontSize = 18;
  const auto l = m.ComputeLayout(1280, 720);
  // x0 = 0.5 × 1280 − 200 − 5, y0 = 0.3 × 720.
  EXPECT_FLOAT_EQ(l.x0, 435);
  EXPECT_NEAR(l.y0, 216, 1e-3);
  // The background begins 10 left of x0 and one title height plus 10 above y0: 435 − 10 = 425 and
  // 216 − 50 = 166. Its width is two columns of 200 and three gaps of 10, its height six rows of
  // 50.
  EXPECT_TRUE(RectIs(l.background, gui::Rect{425, 166, 430, 300}));
  EXPECT_TRUE(RectIs(l.title, gui::Rect{425, 166, 430, 40}));
  EXPECT_TRUE(RectIs(l.left[0], gui::Rect{435, 216, 200, 40}));
  // Row 4 lies 4 × (40 + 10) = 200 below y0, and the right column one button and a gap beyond the
  // left: 435 + 210 = 645.
  EXPECT_TRUE(RectIs(l.right[4], gui::Rect{645, 416, 200, 40}));
  EXPECT_EQ(l.buttonFontSize, 14);
  EXPECT_EQ(l.titleFontSize, 18);
  // The columns sit symmetrically about the centre line, one spacing apart.
  EXPECT_FLOAT_EQ(640 - (l.left[0].x + l.left[0].width), l.right[0].x - 640);
}

TEST(VelkMainMenuLayoutTest, ScaledSizesRoundHalvesToEven) {
  VelkMainMenu m;
  m.scaleWithScreenSize = true;
  {
    // A phone: 0.075 × 1080 = 81, 0.31 × 2400 = 744, 0.025 × 2400 = 60, 0.03 × 2400 = 72.
    const auto l = m.ComputeLayout(2400, 1080);
    EXPECT_FLOAT_EQ(l.buttonHeight, 81);
    EXPECT_FLOAT_EQ(l.buttonWidth, 744);
    EXPECT_EQ(l.buttonFontSize, 60);
    EXPECT_EQ(l.titleFontSize, 72);
    EXPECT_NEAR(l.x0, 1200 - 744 - 5, 1e-3);
    EXPECT_NEAR(l.y0, 324, 1e-3);
    EXPECT_TRUE(RectIs(l.left[2], gui::Rect{451, 324 + 2 * 91, 744, 81}));
    EXPECT_TRUE(RectIs(l.right[3], gui::Rect{451 + 754, 324 + 3 * 91, 744, 81}));
    // The same sums as with fixed sizes: x 451 − 10, y 324 − 91 = 233, width 1518, height 6 × 91 =
    // 546.
    EXPECT_TRUE(RectIs(l.background, gui::Rect{441, 324 - 81 - 10, 30 + 2 * 744, 6 * 91}));
  }
  // Exact halves: 0.125 × 500 = 62.5 → 62 and 0.0625 × 1080 = 67.5 → 68; 0.31 × 1080 = 334.8 → 335.
  m.buttonHeightScaled = 0.125f;
  m.fontSizeScaled = 0.0625f;
  // 0.03125 × 1080 = 33.75, which rounds to 34. The three fractions set here are exact in binary,
  // so the halves above are true halves and not products that land just beside one.
  m.titleFontSizeScaled = 0.03125f;
  const auto l = m.ComputeLayout(1080, 500);
  EXPECT_FLOAT_EQ(l.buttonHeight, 62);
  EXPECT_FLOAT_EQ(l.buttonWidth, 335);
  EXPECT_EQ(l.buttonFontSize, 68);
  EXPECT_EQ(l.titleFontSize, 34);
}

// Builds the scene a menu test needs and keeps plain pointers into it; the engine owns the
// objects. Build overwrites the single pointers but appends to groupObjs, so a test that builds
// twice has to clear that list in between.
class VelkMainMenuTest : public servicestest::ServicesTest {
 protected:
  void Build(int groups) {
    auto* playerObj = eng.CreateObject("Player");
    player = playerObj->AddComponent<fps::PlayerController>();
    pivot = eng.CreateObject("Pivot", playerObj)->AddComponent<fps::WeaponPivotControl>();
    for (int i = 0; i < groups; ++i)
      groupObjs.push_back(eng.CreateObject("Group" + std::to_string(i)));
    // The menu's fields are filled in before its first frame, because start-up in that frame
    // already works on the groups.
    menu = eng.CreateObject("Menu")->AddComponent<VelkMainMenu>();
    for (auto* g : groupObjs)
      menu->NpcGroups.emplace_back(g);
    menu->buttonClickFx = "click";
    menu->beepClickFx = "beep";
    menu->invulClickFx = "invul";
    Frames(1);
  }
  void Open() {
    // Relies on the frame run by Build, in which the menu registers itself with the player.
    player->ToggleMainMenu();
    Frames(1);  // the first GUI pass draws the buttons
  }
  void Press(const char* label) {
    eng.Get<gui::GuiModule>().PressButton(label);
    Frames(1);
  }
  // Returns 0 when the key is missing, so a 0 shows a write only if another value was stored
  // before.
  int GameType() { return Store().GetInt(PlayerPrefsManager::kGameTypeKey, 0); }
  std::vector<bool> GroupsActive() const {
    std::vector<bool> out;
    for (auto* g : groupObjs)
      out.push_back(g->activeSelf());
    return out;
  }

  fps::PlayerController* player = nullptr;
  fps::WeaponPivotControl* pivot = nullptr;
  VelkMainMenu* menu = nullptr;
  std::vector<engine::GameObject*> groupObjs;
};

TEST_F(VelkMainMenuTest, StartUpActivatesTheStoredGameTypesGroupAndHides) {
  const std::pair<int, std::vector<bool>> cases[] = {
      {0, {true, false, false}},
      {1, {false, true, false}},
      {2, {false, false, true}},
      {7, {true, false, false}},
      {-3, {true, false, false}}};  // outside the types: the story group
  for (const auto& [stored, active] : cases) {
    Store().SetInt(PlayerPrefsManager::kGameTypeKey, stored);
    Build(3);
    EXPECT_EQ(GroupsActive(), active) << "game type " << stored;
    EXPECT_FALSE(menu->enabled()) << "hidden after start-up";
    EXPECT_FALSE(menu->npcGoupsNull);
    EXPECT_EQ(player->mainMenu.Get(), menu) << "registered with the player";
    // Each case takes its scene down so that the next one has a single player and a single menu.
    // The frame at the end lets the destruction finish before Build creates new objects.
    for (auto* g : groupObjs)
      eng.Destroy(g);
    // Without this the next Build would hand the destroyed groups to the new menu along with the
    // new ones.
    groupObjs.clear();
    eng.Destroy(&menu->gameObject());
    eng.Destroy(&player->gameObject());
    Frames(1);
  }
}

TEST_F(VelkMainMenuTest, WithoutThreeGroupsTheGameTypeButtonsOnlyBeep) {
  // A stored 1 differs from the fallback of 0, so reading 1 at the end shows that the key was
  // neither cleared nor lost.
  Store().SetInt(PlayerPrefsManager::kGameTypeKey, 1);
  Build(2);
  EXPECT_TRUE(menu->npcGoupsNull);
  EXPECT_EQ(GroupsActive(), (std::vector<bool>{true, true})) << "the groups are left as they are";
  Open();
  Press("Wave Survival");
  EXPECT_EQ(GameType(), 1) << "\"Game Type\" is not written";
  EXPECT_TRUE(menu->enabled()) << "the menu stays open";
  EXPECT_EQ(menu->aSource->clip, "beep");
  EXPECT_EQ(menu->mapButtonStyle.normal.textColor, (math::Color{0.5f, 0.5f, 0.5f, 1}));
}

TEST_F(VelkMainMenuTest, OpeningFreezesTimeAndResumeRestoresItInTheNextTick) {
  Build(3);
  Open();
  EXPECT_TRUE(menu->enabled());
  EXPECT_EQ(eng.time().timeScale, 0);
  ASSERT_TRUE(eng.Get<gui::GuiModule>().FindButton("Resume Game"));
  Press("Resume Game");
  EXPECT_TRUE(menu->resumePress);
  // The press only sets resumePress during its own frame; closing the menu and restarting time
  // take this further one.
  Frames(1);
  EXPECT_FALSE(menu->enabled());
  EXPECT_FALSE(player->menuShown);
  EXPECT_EQ(eng.time().timeScale, 1);
}

TEST_F(VelkMainMenuTest, GameTypeButtonStoresTheTypeAndRestarts) {
  Build(3);
  Open();
  // Unlike resuming, this is complete within the single frame that Press runs.
  Press("Faction War");
  EXPECT_EQ(GameType(), 1);
  EXPECT_FALSE(menu->enabled());
  EXPECT_FALSE(player->menuShown);
  EXPECT_EQ(eng.time().timeScale, 1) << "the restart sets the time scale";
}

TEST_F(VelkMainMenuTest, TogglesFollowThePlayerAndRepaint) {
  Build(3);
  player->maxHungerPoints = 100;
  // Hunger and thirst begin above 0 so that the reset on switching them on can be seen.
  player->hungerPoints = 40;
  player->thirstPoints = 70;
  Open();
  const math::Color grey{0.5f, 0.5f, 0.5f, 1};
  EXPECT_EQ(menu->toggleButtonStyle1.normal.textColor, grey);
  Press("Invulnerable");
  EXPECT_TRUE(player->invulnerable);
  EXPECT_EQ(menu->toggleButtonStyle1.hover.textColor, menu->btnActiveTextColor);
  EXPECT_EQ(menu->aSource->clip, "invul");
  Press("Invulnerable");
  EXPECT_FALSE(player->invulnerable);
  EXPECT_EQ(menu->aSource->clip, "beep");

  Press("Hunger and Thirst");
  // This check needs both flags on and the one after the second press needs both off, so the
  // button may not leave them different.
  EXPECT_TRUE(player->usingHunger && player->usingThirst);
  EXPECT_EQ(player->hungerPoints, 0) << "switched on again, hunger and thirst start from 0";
  EXPECT_EQ(player->thirstPoints, 0);
  Press("Hunger and Thirst");
  EXPECT_FALSE(player->usingHunger || player->usingThirst);

  Press("Free Aim Zooming");
  EXPECT_TRUE(pivot->deadZoneZooming);
  EXPECT_EQ(menu->toggleButtonStyle3.normal.textColor, menu->btnActiveTextColor);

  // A change made elsewhere does not repaint.
  player->invulnerable = true;
  // The menu is still open and goes through another frame, yet keeps the grey of the second press:
  // the style changes with a press, not with the player's flag.
  Frames(1);
  EXPECT_EQ(menu->toggleButtonStyle1.normal.textColor, grey);
}

TEST_F(VelkMainMenuTest, ExitResetsTheGameTypeAndQuits) {
  // Starts from 2 so that the 0 expected below has to be written by the exit and cannot be the
  // fallback for a missing key.
  Store().SetInt(PlayerPrefsManager::kGameTypeKey, 2);
  Build(3);
  Open();
  Press("Exit Game");
  EXPECT_EQ(GameType(), 0);
  EXPECT_TRUE(device::DefaultDevice().QuitRequested());
  // The quit request would otherwise stay set in the shared device for later tests.
  device::ResetDefaultDevice();
}

}  // namespace
}  // namespace game
