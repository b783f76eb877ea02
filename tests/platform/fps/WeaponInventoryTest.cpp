/*
 * Checks which weapon slots the inventory holds, draws and cycles through, where it puts the
 * crosshair, and when the ammo text is rewritten. Guns are plain components that count the calls
 * the inventory makes on them, placed under the holder behind an unarmed slot. A test spawns the
 * player, arms it, and only then runs the first frame, after which the slot order and the drawn
 * weapon can be read. Later changes come from scripted presses and need frames to run before the
 * inventory accepts another switch.
 */
#include "platform/fps/WeaponInventory.h"

#include <gtest/gtest.h>

#include <vector>

#include "PlayerTestSupport.h"
#include "platform/fps/AmmoReadout.h"

namespace fpstest {
namespace {

// A weapon as the game's weapon component would be: it notes what the inventory asks of it.
class TestWeapon : public engine::Component, public fps::WeaponSlot {
 public:
  void InitializeWeapon() override {
    ++initialized;
    // Copies the flag at the moment of the call, since it may have changed by the time a test
    // looks. The weapon must sit below an object with a WeaponInventory, or the lookup has nothing
    // to read.
    switchingSeen = gameObject().GetComponentInParent<fps::WeaponInventory>()->switching;
  }
  void CancelWeaponPull(bool) override { ++cancelled; }
  void GiveFullAmmo() override { ++refilled; }
  std::optional<math::Vec3> CrosshairPoint() const override { return aim; }
  int initialized = 0, cancelled = 0, refilled = 0;
  // Empty means the weapon has no aim point, which sends the crosshair back to its authored place.
  std::optional<math::Vec3> aim;
  bool switchingSeen = false;
};

class WeaponInventoryTest : public PlayerFixture {
 protected:
  // The unarmed slot and `count` weapons under the holder.
  void Arm(int count) {
    // Needs the spawned player's inventory, so call it after Spawn and before the first Run.
    engine::GameObject* holder = &inventory->gameObject();
    // Created first so that it becomes slot 0; weapons[i] is then slot i + 1.
    eng.CreateObject("Unarmed", holder);
    for (int i = 0; i < count; ++i)
      weapons.push_back(eng.CreateObject("Gun" + std::to_string(i), holder)->AddComponent<TestWeapon>());
  }
  // The index of the only active slot (-1 when not exactly one is active).
  int ActiveSlot() const {
    int found = -1;
    for (std::size_t i = 0; i < inventory->weaponOrder.size(); ++i)
      if (inventory->weaponOrder[i]->activeSelf()) {
        // A second active slot is as wrong as none, so both give -1 and fail a comparison with a
        // real slot.
        if (found >= 0) return -1;
        found = static_cast<int>(i);
      }
    return found;
  }
  void Press(bool next) {
    input::ScriptedInput s;
    (next ? s.nextWeapon : s.previousWeapon) = true;
    // One frame with the button and one without, so that the next Press makes a fresh edge. Each
    // call therefore advances two frames.
    Input(s);
    Run(1);
    NoInput();
    Run(1);
  }
  std::vector<TestWeapon*> weapons;
};

TEST_F(WeaponInventoryTest, TheStoredIndexPicksTheTwoWeapons) {
  struct Case {
    int stored, drawn, second;
  };
  // A stored n draws slot n + 1, and the second held weapon is slot 1, or slot 2 when slot 1 is
  // already drawn. A stored 7 would mean slot 8 of a four-slot order, so slot 1 is drawn and is
  // the only gun held.
  for (Case c : {Case{0, 1, 2}, Case{1, 2, 1}, Case{2, 3, 1}, Case{7, 1, 1}}) {
    SCOPED_TRACE(c.stored);
    // Set before the player is spawned, so that the first frame already picks by it. The lambda
    // keeps its own copy of the case.
    fps::Exports().selectedGun = [c] { return c.stored; };
    // The pointers from the previous round belong to a player that has been destroyed.
    weapons.clear();
    Spawn();
    Arm(3);
    Run(1);
    ASSERT_EQ(inventory->weaponOrder.size(), 4u);
    EXPECT_EQ(inventory->currentWeapon, c.drawn);
    EXPECT_EQ(ActiveSlot(), c.drawn);
    for (int i = 1; i <= 3; ++i) {
      EXPECT_EQ(weapons[i - 1]->weaponNumber, i);
      EXPECT_EQ(weapons[i - 1]->haveWeapon, i == c.drawn || i == c.second) << "slot " << i;
    }
    EXPECT_TRUE(inventory->IsHeld(0)) << "the unarmed slot is always held";
    EXPECT_EQ(weapons[c.drawn - 1]->initialized, 1);
    EXPECT_FALSE(weapons[c.drawn - 1]->switchingSeen) << "the first draw is no switch";
    eng.Destroy(player);
  }
}

TEST_F(WeaponInventoryTest, WithNoWeaponsTheUnarmedSlotIsInHand) {
  Spawn();
  Run(1);
  ASSERT_EQ(inventory->weaponOrder.size(), 1u);
  EXPECT_EQ(inventory->CurrentWeaponObject()->name(), "Unarmed");
  EXPECT_TRUE(inventory->CurrentWeaponObject()->activeSelf());
  // Slot 3 does not exist in an order of one, so the call is refused and the current slot stays 0.
  EXPECT_FALSE(inventory->SelectWeapon(3));
  EXPECT_EQ(inventory->currentWeapon, 0);
}

TEST_F(WeaponInventoryTest, TheWeaponInputsCycleThroughHeldWeapons) {
  Spawn();
  Arm(3);  // stored index 0: slots 1 (drawn) and 2 held
  Run(1);
  Press(true);
  EXPECT_EQ(inventory->currentWeapon, 2);
  EXPECT_EQ(ActiveSlot(), 2);
  EXPECT_EQ(weapons[0]->cancelled, 1) << "the pull of the weapon left is cancelled";
  EXPECT_TRUE(weapons[1]->switchingSeen);
  EXPECT_TRUE(inventory->switching);

  Press(true);  // still switching: ignored
  EXPECT_EQ(inventory->currentWeapon, 2);
  // Gives the switch time to end; until then further presses have no effect.
  Run(30);
  EXPECT_FALSE(inventory->switching);
  Press(true);  // wraps past the unarmed slot and the weapon not held
  EXPECT_EQ(inventory->currentWeapon, 1);
  Run(30);
  // Going back from slot 1 passes the unarmed slot 0 and slot 3, which is not held, and lands on
  // 2.
  Press(false);
  EXPECT_EQ(inventory->currentWeapon, 2);

  inventory->GiveAllWeapons();
  // Three guns and the unarmed slot.
  EXPECT_EQ(inventory->totalWeapons, 4);
  for (TestWeapon* w : weapons) {
    EXPECT_TRUE(w->haveWeapon);
    EXPECT_EQ(w->refilled, 1);
  }
}

TEST_F(WeaponInventoryTest, TheCrosshairSitsOverTheWeaponsAim) {
  Ground();
  Hud();
  auto* rect = hud.crosshairUiObj->AddComponent<ui::RectLayout>();
  // Both anchors at the centre with offsets of -10 and 10 make a 20 by 20 box in the middle of the
  // screen, the position the later checks compare with.
  rect->anchorMin = rect->anchorMax = {0.5f, 0.5f};
  rect->offsetMin = {-10, -10};
  rect->offsetMax = {10, 10};
  hud.crosshairUiRect = rect;
  Spawn();
  Arm(1);
  Run(5);  // settled on the ground
  ASSERT_EQ(inventory->CurrentSlot(), weapons[0]);
  engine::Transform& eye = rig->transform();

  weapons[0]->aim = eye.position() + eye.forward() * 20.0f;
  Run(1);
  EXPECT_NEAR(rect->offsetMin.x, -10, 0.01f) << "straight ahead: the screen's centre";
  EXPECT_NEAR(rect->offsetMin.y, -10, 0.01f);

  // 2 to the right and 1 up at a distance of 20, which moves the crosshair off centre on both axes
  // while the point stays in view.
  weapons[0]->aim = eye.position() + eye.forward() * 20.0f + eye.right() * 2.0f + eye.up() * 1.0f;
  Run(1);
  EXPECT_GT(rect->offsetMin.x, -10) << "right of the view: right on screen";
  EXPECT_LT(rect->offsetMin.y, -10) << "above the view: up on screen (layout y points down)";
  EXPECT_NEAR(rect->offsetMax.x - rect->offsetMin.x, 20, 1e-3f) << "the size is kept";

  weapons[0]->aim.reset();
  Run(1);
  // Compared exactly, unlike the projected positions above, because the authored offsets are to
  // come back unchanged.
  EXPECT_EQ(rect->offsetMin, math::Vec2(-10, -10)) << "no aim: back where it was authored";
}

TEST(AmmoReadoutTest, WritesTheCountsOnlyWhenTheyChange) {
  // An in-memory store keeps the test off any saved settings; the last line takes it away again so
  // that later tests do not inherit it.
  store::SetDefaultStore(store::KeyValueStore::OpenInMemory());
  engine::Engine eng;
  engine::GameObject* o = eng.CreateObject("Ammo");
  auto* text = o->AddComponent<ui::Text>();
  auto* readout = o->AddComponent<fps::AmmoReadout>();
  readout->SetAmmo(30, 120);
  EXPECT_EQ(text->text, "30 / 120");
  readout->SetShowMagazines(false);
  EXPECT_EQ(text->text, "120");
  // A marker text: if SetAmmo wrote anything at all, even the same count, the marker would be
  // gone.
  text->text = "changed elsewhere";
  readout->SetAmmo(12, 120);
  EXPECT_EQ(text->text, "changed elsewhere") << "the magazine is not shown, so nothing changed";
  readout->SetTextEnabled(false);
  EXPECT_FALSE(text->enabled());
  store::SetDefaultStore(nullptr);
}

}  // namespace
}  // namespace fpstest
