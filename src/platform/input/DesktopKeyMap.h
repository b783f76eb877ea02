#pragma once
// Which keyboard keys and mouse buttons stand for which buttons and movement on a desktop.
//
// Key names are the window library's key names ("W", "Up", "Space", "Left Shift", "Escape"), compared
// case-insensitively. The mouse buttons and the wheel act as shooter controls only while the pointer is
// captured (see InputSystem); the keys act always.
#include "platform/input/Button.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace input {

struct DesktopKeyMap {
  struct Binding {
    std::string key;
    Button button;
  };

  std::vector<Binding> buttons = {
      {"R", Button::kReload},          {"C", Button::kCrouch},           {"Space", Button::kJump},
      {"Left Shift", Button::kSprint}, {"Right Shift", Button::kSprint}, {"Q", Button::kPreviousWeapon},
      {"E", Button::kNextWeapon},      {"F", Button::kFlashlight},       {"V", Button::kMelee},
      {"B", Button::kFireMode},        {"G", Button::kGrenade},          {"Escape", Button::kMenu},
      {"Left Ctrl", Button::kFire},  // a trigger for a player whose mouse is on the touch controls
  };
  std::vector<std::string> forward = {"W", "Up"};
  std::vector<std::string> back = {"S", "Down"};
  std::vector<std::string> left = {"A", "Left"};
  std::vector<std::string> right = {"D", "Right"};

  Button leftMouse = Button::kFire;
  Button rightMouse = Button::kZoom;
  Button wheelUp = Button::kPreviousWeapon;  // wheel turned away from the user
  Button wheelDown = Button::kNextWeapon;

  // The button a key stands for, if any (the first binding of that key).
  std::optional<Button> ButtonFor(std::string_view key) const;
};

}  // namespace input
