/*
 * Chooses which weapon object under the holder is active and hands it over through its WeaponSlot.
 * OnStart fills the order, marks the held slots and draws the first weapon; later switches made
 * here run from Tick through CycleWeapon into SelectWeapon. The held state lives in the slot's
 * haveWeapon or, for an object without a WeaponSlot, in heldWithoutSlot_, and IsHeld hides that
 * difference. Entries of weaponOrder may be empty references, so lookups test the reference as
 * well as the index.
 */
#include "platform/fps/WeaponInventory.h"

#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/fps/GameExports.h"
#include "platform/fps/InputState.h"
#include "platform/fps/PlayerController.h"

namespace fps {

PlayerController* WeaponInventory::Player() const {
  return gameObject().GetComponentInParent<PlayerController>();
}

// A bad index, an empty reference and an object without a WeaponSlot all give the same nullptr, so
// a caller that must tell them apart, as IsHeld does, has to test the first two itself.
WeaponSlot* WeaponInventory::Slot(int index) const {
  if (index < 0 || index >= static_cast<int>(weaponOrder.size())) return nullptr;
  engine::GameObject* object = weaponOrder[static_cast<std::size_t>(index)].Get();
  return object ? object->GetComponent<WeaponSlot>() : nullptr;
}

engine::GameObject* WeaponInventory::CurrentWeaponObject() const {
  if (currentWeapon < 0 || currentWeapon >= static_cast<int>(weaponOrder.size())) return nullptr;
  return weaponOrder[static_cast<std::size_t>(currentWeapon)].Get();
}

bool WeaponInventory::IsHeld(int index) const {
  if (index < 0 || index >= static_cast<int>(weaponOrder.size()) ||
      !weaponOrder[static_cast<std::size_t>(index)])
    return false;
  if (WeaponSlot* slot = Slot(index)) return slot->haveWeapon;
  // The flags are sized in OnStart and GiveAllWeapons. The size test makes an entry added to
  // weaponOrder since then, or a question asked before OnStart, read as not held instead of
  // reading past the end.
  return index < static_cast<int>(heldWithoutSlot_.size()) &&
         heldWithoutSlot_[static_cast<std::size_t>(index)];
}

void WeaponInventory::OnStart() {
  if (weaponOrder.empty())
    for (std::size_t i = 0; i < gameObject().childCount(); ++i)
      weaponOrder.emplace_back(gameObject().child(i));
  if (weaponOrder.empty()) weaponOrder.emplace_back(engine().CreateObject("Unarmed", &gameObject()));

  int count = static_cast<int>(weaponOrder.size());
  // Must be sized before give() runs, which writes into it by index without a size test of its
  // own.
  heldWithoutSlot_.assign(weaponOrder.size(), false);
  for (int i = 0; i < count; ++i)
    if (WeaponSlot* slot = Slot(i)) slot->weaponNumber = i;

  const int stored = Stored(Exports().selectedGun);
  // Stored 0 gives slots 1 and 2, stored 3 gives slots 4 and 1. The special case for 0 keeps both
  // picks from landing on slot 1.
  int first = stored + 1;
  int second = stored == 0 ? 2 : 1;
  // Sets the held flag wherever it lives and returns whether the index is in range. With 3 slots
  // and a stored 2, first = 3 is refused and second = 1 accepted, so slot 1 is drawn.
  auto give = [&](int index) {
    if (index < 0 || index >= count) return false;
    if (WeaponSlot* slot = Slot(index))
      slot->haveWeapon = true;
    else
      heldWithoutSlot_[static_cast<std::size_t>(index)] = true;
    return true;
  };
  give(0);
  bool haveFirst = give(first);
  bool haveSecond = give(second);
  // A stored 0 without a slot 1 stays silent, so a holder with just the unarmed slot starts
  // without a warning.
  if (!haveFirst && stored != 0)
    engine::Log::Warning("WeaponInventory on '" + gameObject().Path() + "': the stored weapon index " +
                         std::to_string(stored) + " has no slot (" + std::to_string(count) +
                         " slots, unarmed included); drawing another weapon");
  // Counted through IsHeld rather than from the give() calls, so slots whose haveWeapon was
  // already set are included.
  totalWeapons = 0;
  for (int i = 0; i < count; ++i)
    if (IsHeld(i)) ++totalWeapons;

  int draw = haveFirst ? first : haveSecond ? second : 0;
  // The first draw is no switch: the weapon gets no ready delay.
  for (int i = 0; i < count; ++i)
    if (engine::GameObject* o = weaponOrder[static_cast<std::size_t>(i)].Get(); o && i != draw)
      o->SetActive(false);
  // Has to precede the next two lines, since CurrentWeaponObject and CurrentSlot look up
  // currentWeapon.
  currentWeapon = draw;
  if (engine::GameObject* o = CurrentWeaponObject()) o->SetActive(true);
  if (WeaponSlot* slot = CurrentSlot()) slot->InitializeWeapon();
}

// Does not ask whether the slot is held; that filter is in CycleWeapon. Selecting the slot already
// in hand initialises it again and restarts the switch time, but leaves its pull alone.
bool WeaponInventory::SelectWeapon(int index) {
  if (index < 0 || index >= static_cast<int>(weaponOrder.size()) ||
      !weaponOrder[static_cast<std::size_t>(index)]) {
    engine::Log::Warning("WeaponInventory on '" + gameObject().Path() + "': no weapon slot " +
                         std::to_string(index) + " (slots 0 to " +
                         std::to_string(static_cast<int>(weaponOrder.size()) - 1) + ")");
    return false;
  }
  // Runs while currentWeapon still names the old slot and before its object is deactivated below.
  if (WeaponSlot* slot = CurrentSlot(); slot && index != currentWeapon) slot->CancelWeaponPull(false);
  switching = true;
  // Selected at game time 10 with a switchTime of 0.4, the switch ends in the first Tick at or
  // after 10.4.
  switchEnd_ = static_cast<float>(engine().time().time) + switchTime;
  for (std::size_t i = 0; i < weaponOrder.size(); ++i)
    if (engine::GameObject* o = weaponOrder[i].Get(); o && static_cast<int>(i) != index) o->SetActive(false);
  currentWeapon = index;
  if (engine::GameObject* o = CurrentWeaponObject()) o->SetActive(true);
  if (WeaponSlot* slot = CurrentSlot()) slot->InitializeWeapon();
  return true;
}

// Only the sign of direction counts: 3 moves one selectable slot, just as 1 does.
bool WeaponInventory::CycleWeapon(int direction) {
  int count = static_cast<int>(weaponOrder.size());
  if (count == 0 || direction == 0) return false;
  int step = direction > 0 ? 1 : -1;
  auto selectable = [&](int i) {
    WeaponSlot* slot = Slot(i);
    return IsHeld(i) && (!slot || slot->cycleSelect);
  };
  bool others = false;
  // Starts at 1 to leave out the unarmed slot, and leaves out the weapon in hand because that is
  // no alternative to it.
  for (int i = 1; i < count; ++i)
    if (selectable(i) && i != currentWeapon) others = true;
  for (int n = 1; n < count; ++n) {
    // C++ keeps the sign of a negative remainder, hence the added count: from slot 0 of 4 going
    // back, -1 % 4 is -1, plus 4 is 3. With n below count the walk meets each other slot once and
    // never the current one.
    int i = ((currentWeapon + step * n) % count + count) % count;
    if (i == 0 && others) continue;  // the unarmed slot only when nothing else is held
    if (selectable(i)) return SelectWeapon(i);
  }
  return false;
}

void WeaponInventory::GiveAllWeapons() {
  int count = static_cast<int>(weaponOrder.size());
  // Resizing keeps the flags already set and adds room for entries appended since OnStart, so the
  // indexed write below stays in range.
  heldWithoutSlot_.resize(weaponOrder.size(), false);
  totalWeapons = 0;
  for (int i = 0; i < count; ++i) {
    if (!weaponOrder[static_cast<std::size_t>(i)]) continue;
    if (WeaponSlot* slot = Slot(i)) {
      slot->haveWeapon = true;
      slot->GiveFullAmmo();
    } else {
      heldWithoutSlot_[static_cast<std::size_t>(i)] = true;
    }
    ++totalWeapons;
  }
}

void WeaponInventory::Tick() {
  // Cleared ahead of the early returns, so a switch also runs out while the player is dead, and
  // input counts again in the very Tick it ends.
  if (switching && engine().time().time >= switchEnd_) switching = false;
  if (switching) return;
  PlayerController* player = Player();
  if (player && player->dead) return;
  InputState* input = player ? player->inputState.Get() : nullptr;
  if (!input) return;
  input->Refresh();
  // When both are pressed in one Tick, next wins.
  if (input->nextWeaponPress)
    CycleWeapon(1);
  else if (input->previousWeaponPress)
    CycleWeapon(-1);
}

// The strings are the keys content uses, such as "switchTime", so changing one breaks the content
// that names it.
void WeaponInventory::Describe(engine::TypeBuilder<WeaponInventory>& b) {
  b.Field("weaponOrder", &WeaponInventory::weaponOrder)
      .Field("currentWeapon", &WeaponInventory::currentWeapon)
      .Field("totalWeapons", &WeaponInventory::totalWeapons)
      .Field("switchTime", &WeaponInventory::switchTime)
      .Field("switching", &WeaponInventory::switching)
      .Field("sprintSwitchTime", &WeaponInventory::sprintSwitchTime)
      .Field("pullGrenadeState", &WeaponInventory::pullGrenadeState)
      .Field("offhandThrowActive", &WeaponInventory::offhandThrowActive)
      .Field("grenadeThrown", &WeaponInventory::grenadeThrown)
      .Field("displayingGrenade", &WeaponInventory::displayingGrenade)
      .Field("grenadeWeapon", &WeaponInventory::grenadeWeapon)
      .Field("shadeColor", &WeaponInventory::shadeColor)
      .Field("sunLightObj", &WeaponInventory::sunLightObj)
      .Field("waterMuzzleFlashColor", &WeaponInventory::waterMuzzleFlashColor);
  b.Op("SelectWeapon", &WeaponInventory::SelectWeapon)
      .Op("CycleWeapon", &WeaponInventory::CycleWeapon)
      .Op("GiveAllWeapons", &WeaponInventory::GiveAllWeapons);
}

LONGSHOT_REGISTER(WeaponInventory);

}  // namespace fps
