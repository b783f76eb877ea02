/*
 * Finds a group's members by searching the engine's components for toggles that refer to it, and
 * switches them off silently. No member list is stored, so each call sees the current references.
 */
#include "platform/ui/ToggleGroup.h"

#include "platform/engine/Engine.h"
#include "platform/ui/Toggle.h"

namespace ui {

LONGSHOT_REGISTER(ToggleGroup);

std::vector<Toggle*> ToggleGroup::Toggles() const {
  std::vector<Toggle*> members;
  // Inactive toggles are members too: a hidden one can be the toggle that is on.
  engine().ForEachComponent(engine::FindMode::kIncludeInactive, [&](engine::Component& c) {
    if (auto* t = dynamic_cast<Toggle*>(&c); t && t->group.Get() == this) members.push_back(t);
    return true;
  });
  return members;
}

bool ToggleGroup::AnyTogglesOn() const {
  return ActiveToggle() != nullptr;
}

Toggle* ToggleGroup::ActiveToggle() const {
  for (Toggle* t : Toggles())
    if (t->isOn) return t;
  return nullptr;
}

void ToggleGroup::SetAllTogglesOff() {
  for (Toggle* t : Toggles())
    t->isOn = false;
}

void ToggleGroup::SwitchOthersOff(const Toggle& on) {
  for (Toggle* t : Toggles())
    if (t != &on) t->isOn = false;
}

}  // namespace ui
