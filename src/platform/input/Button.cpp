/*
 * Translates buttons to names and back through one table indexed by the enum value.
 */
#include "platform/input/Button.h"

namespace input {
namespace {

// The order must match the Button enum: kReload has index 2 and so reads "reload".
constexpr std::array<std::string_view, kButtonCount> kNames = {
    "fire",     "zoom",       "reload",         "crouch",     "jump", "sprint",  "melee",
    "fireMode", "nextWeapon", "previousWeapon", "flashlight", "menu", "grenade",
};

}  // namespace

std::string_view ButtonName(Button button) {
  return kNames[Index(button)];
}

std::optional<Button> ButtonFromName(std::string_view name) {
  for (Button button : kAllButtons) {
    if (kNames[Index(button)] == name) return button;
  }
  return std::nullopt;
}

}  // namespace input
