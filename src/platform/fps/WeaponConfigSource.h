#pragma once
// WeaponConfigSource: a weapon whose view-model, zoom, dead-zone and shell configuration the framework
// reads (see WeaponFrameworkConfig).
//
// The game's weapon component derives from engine::Component, WeaponSlot and this interface; the view
// model and the pivot reach it through the inventory's current slot (a cross-cast from WeaponSlot), a
// shell casing through the weapon component it was given. The framework asks every frame it needs the
// values, so a weapon never has to tell anyone that its configuration changed.
#include "platform/engine/Component.h"
#include "platform/fps/WeaponFrameworkConfig.h"
#include "platform/fps/WeaponSlot.h"

namespace fps {

class WeaponConfigSource {
 public:
  virtual ~WeaponConfigSource() = default;
  // Writes the weapon's current values into `out` (every field; no allocation).
  virtual void GetFrameworkConfig(WeaponFrameworkConfig& out) const = 0;

  // `out` = the configuration of the weapon behind `slot` (or `component`) when it is a source, else the
  // defaults (returns false then). A null argument reads as no source.
  static bool Read(const WeaponSlot* slot, WeaponFrameworkConfig& out) {
    return Fill(dynamic_cast<const WeaponConfigSource*>(slot), out);
  }
  static bool Read(const engine::Component* component, WeaponFrameworkConfig& out) {
    return Fill(dynamic_cast<const WeaponConfigSource*>(component), out);
  }

 private:
  static bool Fill(const WeaponConfigSource* source, WeaponFrameworkConfig& out) {
    out = WeaponFrameworkConfig{};
    if (!source) return false;
    source->GetFrameworkConfig(out);
    return true;
  }
};

}  // namespace fps
