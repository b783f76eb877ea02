#pragma once
// WeaponInventory: the weapons the player carries and the one in hand. It sits on the weapon holder (the
// object under the main camera that carries every weapon object and the weapons' shared audio sources).
//
// Slots: `weaponOrder` lists the weapon objects; an empty list at OnStart takes the holder's children in
// order, and a holder with no children gets an empty "Unarmed" child, so slot 0 always exists and is the
// unarmed slot. Exactly one slot object is active: the one in hand (`currentWeapon`).
//
// Start (OnStart): every slot's WeaponSlot (if any) gets weaponNumber = its index. The stored weapon index
// s (Exports().selectedGun) picks the player's two weapons: slot s + 1 (drawn first) and slot 2 when s is 0,
// else slot 1. Both, and the unarmed slot 0, are marked held. When slot s + 1 does not exist the second
// weapon is drawn, and when neither exists the unarmed slot.
//
// Switching: SelectWeapon(i) cancels the pull of the weapon in hand, deactivates every other slot,
// activates slot i and calls its InitializeWeapon(); `switching` stays true for `switchTime` seconds
// (game time) from then, also during InitializeWeapon. The next/previous weapon inputs cycle through the
// held slots whose cycleSelect is set, skipping the unarmed slot unless nothing else is held; they are
// ignored while switching or while the player is dead.
//
// Content: {"type": "WeaponInventory", "weaponOrder": ["Holder/Unarmed", "Holder/Rifle"], "switchTime": 0.4}
#include <string_view>
#include <vector>

#include "platform/engine/Registry.h"
#include "platform/fps/WeaponSlot.h"

namespace fps {

class PlayerController;

class WeaponInventory : public engine::Component {
 public:
  // The store key of the weapon chosen on the weapon selection screen (0-based, unarmed not counted).

  std::vector<engine::Ref<engine::GameObject>> weaponOrder;
  // Index in weaponOrder of the weapon in hand.
  int currentWeapon = 0;
  // Number of held slots (unarmed included), counted at start and by GiveAllWeapons.
  int totalWeapons = 0;
  float switchTime = 0.4f;
  bool switching = false;

  // State the weapon component reads and writes.
  float sprintSwitchTime = 0;
  bool pullGrenadeState = false;    // pulling a grenade
  bool offhandThrowActive = false;  // an offhand throw is running
  bool grenadeThrown = false;
  bool displayingGrenade = false;
  int grenadeWeapon = -1;  // weaponNumber of the grenade weapon, -1 for none
  // The tint of a weapon model in shade, the sun whose line of sight decides it, and the muzzle flash
  // colour under water.
  math::Color shadeColor{0.55f, 0.55f, 0.55f, 1};
  engine::Ref<engine::GameObject> sunLightObj;
  math::Color waterMuzzleFlashColor{0.3f, 0.45f, 0.6f, 1};

  // Selects slot `index`; an index outside the order is logged and ignored (returns false).
  bool SelectWeapon(int index);
  // The next (+1) or previous (-1) held slot, as the weapon inputs do; false when there is none.
  bool CycleWeapon(int direction);
  // Marks every slot held and refills every weapon (GiveFullAmmo).
  void GiveAllWeapons();

  engine::GameObject* CurrentWeaponObject() const;
  // The weapon component of slot `index`, or nullptr (no such slot, or a slot without one).
  WeaponSlot* Slot(int index) const;
  WeaponSlot* CurrentSlot() const { return Slot(currentWeapon); }
  // The weapon in hand of an inventory that may be missing (nullptr then, as for a slot without one).
  static WeaponSlot* InHand(const WeaponInventory* inventory) {
    return inventory ? inventory->CurrentSlot() : nullptr;
  }
  bool IsHeld(int index) const;

  void OnStart() override;
  void Tick() override;

  static void Describe(engine::TypeBuilder<WeaponInventory>& b);

 private:
  PlayerController* Player() const;

  float switchEnd_ = 0;
  std::vector<bool> heldWithoutSlot_;  // held flags of slots without a WeaponSlot
};

}  // namespace fps
