/*
 * Switches a toggle from code or by touch, applying its group's rules.
 */
#include "platform/ui/Toggle.h"

#include "platform/ui/ToggleGroup.h"

namespace ui {

LONGSHOT_REGISTER(Toggle);

void Toggle::SetIsOn(bool on) {
  isOn = on;
  if (on)
    if (ToggleGroup* g = group.Get()) g->SwitchOthersOff(*this);
}

bool Toggle::Touch(bool on) {
  if (!IsInteractable() || on == isOn) return false;
  ToggleGroup* g = group.Get();
  if (!on && g && !g->allowSwitchOff) {
    bool otherOn = false;
    for (const Toggle* t : g->Toggles())
      otherOn = otherOn || (t != this && t->isOn);
    if (!otherOn) return false;
  }
  // The group is settled before the binding fires, so a handler finds the other members already
  // off.
  SetIsOn(on);
  onValueChanged.Invoke(on);
  return true;
}

}  // namespace ui
