#pragma once
// An on/off switch, alone or in a ToggleGroup.
//
// onValueChanged receives the new state (see ValueBinding for operations with and without arguments). It
// fires when the player changes the state — a tap (Press) flips it, Touch(on) sets it as a scenario's
// `toggle` step does — and only for the toggle touched: the members of its group that switch off as a
// consequence stay silent, and a touch that changes nothing (the state was already that, the group
// refuses to switch off its last toggle, the toggle is not interactable) fires nothing. SetIsOn() and
// assigning `isOn` are code: they never fire. SetIsOn keeps the group consistent; assigning the field does
// not.
#include "platform/engine/Ref.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/ToggleGroup.h"
#include "platform/ui/ValueBinding.h"

namespace ui {

class Toggle : public Selectable {
 public:
  bool isOn = false;
  engine::Ref<ToggleGroup> group;
  ValueBinding<bool> onValueChanged;

  // Code: sets the state without firing; switching on turns the group's other members off.
  void SetIsOn(bool on);
  // The player sets the state to `on`; returns whether it changed (and onValueChanged fired).
  bool Touch(bool on);
  // The player's tap: flips the state (Touch(!isOn)).
  bool Press() override { return Touch(!isOn); }

  static void Describe(engine::TypeBuilder<Toggle>& b) {
    Selectable::Describe(b);
    b.Field("isOn", &Toggle::isOn)
        .Field("group", &Toggle::group)
        .Field("onValueChanged", &Toggle::onValueChanged);
    b.Op("SetIsOn", &Toggle::SetIsOn);
  }
};

}  // namespace ui
