#pragma once
// InputState: the framework's per-frame view of the input snapshot (input::InputModule), on the player.
//
// Every framework and weapon component reads the player's controls here rather than from the module, so
// that one place decides what the player may do: while the player is dead, the pause menu is shown or the
// game has switched the player's controls off (input::InputModule::PlayerControls, an end screen), only
// the menu input gets through (the rest reads released and centred).
//
// The copy is refreshed once per frame by whichever of FixedTick and Tick runs first in it (execution
// order -100: before every other framework component), so the fixed steps and the ticks of one frame see
// the same state, and a press reads pressed in every hook of the frame it happened in.
//
// `autoFire` is the hook of the weapon's auto-fire aim: while something holds it set, FireHeld() reads
// true as if the player held the fire control. Nothing in the framework sets it.
#include <cstdint>

#include "platform/engine/Registry.h"
#include "platform/math/Math.h"

namespace fps {

class InputState : public engine::Component {
 public:
  // Movement axes, x right and y forward, each in [-1, 1].
  float moveX = 0;
  float moveY = 0;
  // The turn asked for in this frame in mouse counts, x right and y up (MouseLook applies sensitivity).
  float lookX = 0;
  float lookY = 0;

  bool fireHold = false, firePress = false;
  bool zoomHold = false, zoomPress = false;
  bool reloadHold = false, reloadPress = false;
  bool crouchHold = false, crouchPress = false;
  bool jumpHold = false, jumpPress = false;
  bool sprintHold = false;
  bool meleePress = false;
  bool fireModePress = false;
  // A gamepad's d-pad up (a second fire-mode control). No device raises it; it always reads false.
  bool dPadUpPress = false;
  bool nextWeaponPress = false, previousWeaponPress = false;
  bool flashlightPress = false;
  bool grenadeHold = false, grenadePress = false;
  bool menuPress = false;

  bool autoFire = false;
  bool FireHeld() const { return fireHold || autoFire; }

  // Copies this frame's snapshot unless done already in this frame.
  void Refresh();

  void FixedTick() override { Refresh(); }
  void Tick() override { Refresh(); }

  static void Describe(engine::TypeBuilder<InputState>& b);

 private:
  std::uint64_t frame_ = 0;
};

}  // namespace fps
