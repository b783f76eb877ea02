#pragma once
// The player's actions that a device, the on-screen touch controls or a script can hold down.
//
// The names returned by ButtonName() are the field names of a scenario's `input` step ("fire", "fireMode",
// "nextWeapon", ...), so the runner maps a JSON key to a button with ButtonFromName() alone.
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace input {

enum class Button {
  kFire,
  kZoom,
  kReload,
  kCrouch,
  kJump,
  kSprint,
  kMelee,
  kFireMode,
  kNextWeapon,
  kPreviousWeapon,
  kFlashlight,
  kMenu,
  kGrenade,
};

inline constexpr std::size_t kButtonCount = 13;

// Every button in declaration order, for loops over all of them.
inline constexpr std::array<Button, kButtonCount> kAllButtons = {
    Button::kFire,       Button::kZoom,  Button::kReload,   Button::kCrouch,     Button::kJump,
    Button::kSprint,     Button::kMelee, Button::kFireMode, Button::kNextWeapon, Button::kPreviousWeapon,
    Button::kFlashlight, Button::kMenu,  Button::kGrenade,
};

inline constexpr std::size_t Index(Button button) {
  return static_cast<std::size_t>(button);
}

// "fire", "zoom", "reload", "crouch", "jump", "sprint", "melee", "fireMode", "nextWeapon",
// "previousWeapon", "flashlight", "menu", "grenade".
std::string_view ButtonName(Button button);

// The button of that exact (case-sensitive) name; none for anything else.
std::optional<Button> ButtonFromName(std::string_view name);

}  // namespace input
