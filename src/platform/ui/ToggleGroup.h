#pragma once
// Makes the toggles whose `group` refers to it mutually exclusive: at most one of them is on.
//
// Membership is the toggles' `group` field, whatever their objects' state (a toggle on a hidden panel is
// still a member, so switching one on from code never leaves two on when the panel opens). When a member
// is switched on, by the player or by code, the others are switched off without firing their bindings:
// only the toggle touched fires. Without allowSwitchOff the player cannot switch off the member that is
// on (touching it again changes nothing); code still can.
#include <vector>

#include "platform/engine/Registry.h"

namespace ui {

class Toggle;

class ToggleGroup : public engine::Component {
 public:
  bool allowSwitchOff = false;

  // The members, in scene order, inactive ones included.
  std::vector<Toggle*> Toggles() const;
  bool AnyTogglesOn() const;
  // The first member that is on, or nullptr.
  Toggle* ActiveToggle() const;
  // Switches every member off (code: no binding fires).
  void SetAllTogglesOff();

  static void Describe(engine::TypeBuilder<ToggleGroup>& b) {
    b.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
  }

 private:
  friend class Toggle;
  void SwitchOthersOff(const Toggle& on);
};

}  // namespace ui
