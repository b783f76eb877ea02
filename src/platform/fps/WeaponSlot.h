#pragma once
// WeaponSlot: what the WeaponInventory needs of a weapon, implemented by the game's weapon component.
//
// A weapon is an object under the weapon holder. Its weapon component derives from engine::Component and
// from this interface; the inventory finds it with GetComponent<WeaponSlot>(). An object without one is
// still a slot (the unarmed slot before weapons exist): the inventory activates and deactivates it and
// treats it as held.
#include <optional>

#include "platform/math/Math.h"

namespace fps {

class WeaponSlot {
 public:
  virtual ~WeaponSlot() = default;

  // The weapon's position in the inventory's weaponOrder, written by the inventory at its start.
  int weaponNumber = 0;
  // The player carries it (the inventory sets it for the weapons it gives).
  bool haveWeapon = false;
  // Next/previous weapon input may select it.
  bool cycleSelect = true;
  bool droppable = true;
  bool addsToTotalWeaps = true;

  // Selection set-up; called by the inventory after it activated the weapon's object.
  virtual void InitializeWeapon() {}
  // Aborts a pull-and-release; called before the inventory switches away from the weapon.
  virtual void CancelWeaponPull(bool /*neutralAnim*/) {}
  // Starts a reload if one is allowed; the movement's fixed step calls it for the weapon in hand.
  virtual bool CheckForReload() { return false; }
  // Refills the magazine and the reserve ("give all weapons with full ammunition").
  virtual void GiveFullAmmo() {}
  // The unarmed slot (no ammunition readout, nothing to reload).
  virtual bool IsUnarmed() const { return false; }
  // The world point the weapon's shot would strike (its shot origin carried along its aim); the
  // PlayerController puts the crosshair over it. None keeps the crosshair where it was authored.
  virtual std::optional<math::Vec3> CrosshairPoint() const { return std::nullopt; }
};

}  // namespace fps
