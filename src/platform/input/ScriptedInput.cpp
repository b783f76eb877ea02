/*
 * Gives indexed access to a script's button booleans through a table of member pointers, so that
 * callers can loop over buttons instead of naming fields.
 */
#include "platform/input/ScriptedInput.h"

#include <array>

namespace input {
namespace {

using Member = bool ScriptedInput::*;

// In the order of Button.
constexpr std::array<Member, kButtonCount> kMembers = {
    &ScriptedInput::fire,           &ScriptedInput::zoom,       &ScriptedInput::reload,
    &ScriptedInput::crouch,         &ScriptedInput::jump,       &ScriptedInput::sprint,
    &ScriptedInput::melee,          &ScriptedInput::fireMode,   &ScriptedInput::nextWeapon,
    &ScriptedInput::previousWeapon, &ScriptedInput::flashlight, &ScriptedInput::menu,
    &ScriptedInput::grenade,
};

}  // namespace

// The reference lets a caller fill the script; a kMembers entry out of order would silently set
// another button.
bool& ScriptedInput::Get(Button button) {
  return this->*kMembers[Index(button)];
}
bool ScriptedInput::Get(Button button) const {
  return this->*kMembers[Index(button)];
}

}  // namespace input
