#pragma once
// Everything the game may know about the player's input in one frame.
//
// Built once per frame by InputSystem::BeginFrame() before any component runs, and read by the framework's
// input component and the widgets; nothing changes it during the frame except InputSystem::Consume().
//
// Axes: `move` x is right and y is forward, each within [-1, 1]. `look` is the turn asked for in this
// frame, x right and y up, in mouse counts (pixels of mouse or finger travel; a script gives it directly);
// the look component applies its own sensitivity.
#include "platform/input/Button.h"
#include "platform/input/ButtonState.h"
#include "platform/input/PointerState.h"
#include "platform/math/Math.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace input {

struct InputSnapshot {
  std::uint64_t frame = 0;  // 1 for the first frame built, then one more per BeginFrame()

  math::Vec2 move{0, 0};
  math::Vec2 look{0, 0};

  ButtonState fire, zoom, reload, crouch, jump, sprint, melee, fireMode, nextWeapon, previousWeapon,
      flashlight, menu, grenade;

  // Raw keyboard keys by name ("W", "L", "Escape", "Space", "Left Shift"), compared case-insensitively.
  std::vector<std::string> keysHeld;
  std::vector<std::string> keysPressed;   // went down since the previous frame
  std::vector<std::string> keysReleased;  // went up since the previous frame

  PointerState pointer;

  ButtonState& Get(Button button);
  const ButtonState& Get(Button button) const;
  bool Held(Button button) const { return Get(button).held; }
  bool Pressed(Button button) const { return Get(button).pressedThisFrame; }
  bool Released(Button button) const { return Get(button).releasedThisFrame; }

  bool KeyHeld(std::string_view name) const;
  bool KeyPressed(std::string_view name) const;
  bool KeyReleased(std::string_view name) const;
};

// ASCII case-insensitive equality of key names.
bool SameKey(std::string_view a, std::string_view b);

}  // namespace input
