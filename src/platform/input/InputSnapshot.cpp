/*
 * Looks up parts of a frame's snapshot: buttons through a table of member pointers, raw keys by
 * name through linear searches that ignore ASCII case. The key lookups share Contains(), which
 * rests on SameKey().
 */
#include "platform/input/InputSnapshot.h"

#include <algorithm>

namespace input {
namespace {

using Member = ButtonState InputSnapshot::*;

// In the order of Button.
constexpr std::array<Member, kButtonCount> kMembers = {
    &InputSnapshot::fire,           &InputSnapshot::zoom,       &InputSnapshot::reload,
    &InputSnapshot::crouch,         &InputSnapshot::jump,       &InputSnapshot::sprint,
    &InputSnapshot::melee,          &InputSnapshot::fireMode,   &InputSnapshot::nextWeapon,
    &InputSnapshot::previousWeapon, &InputSnapshot::flashlight, &InputSnapshot::menu,
    &InputSnapshot::grenade,
};

// Folds A-Z only, whatever the locale; bytes of a multi-byte UTF-8 character pass unchanged.
char Lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool Contains(const std::vector<std::string>& keys, std::string_view name) {
  return std::any_of(keys.begin(), keys.end(), [&](const std::string& k) { return SameKey(k, name); });
}

}  // namespace

bool SameKey(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

// kMembers must hold one entry per button, in index order: a shorter list still compiles and
// leaves null member pointers at its end.
ButtonState& InputSnapshot::Get(Button button) {
  return this->*kMembers[Index(button)];
}
const ButtonState& InputSnapshot::Get(Button button) const {
  return this->*kMembers[Index(button)];
}

bool InputSnapshot::KeyHeld(std::string_view name) const {
  return Contains(keysHeld, name);
}
bool InputSnapshot::KeyPressed(std::string_view name) const {
  return Contains(keysPressed, name);
}
bool InputSnapshot::KeyReleased(std::string_view name) const {
  return Contains(keysReleased, name);
}

}  // namespace input
