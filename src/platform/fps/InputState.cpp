/*
 * Copies the input snapshot into plain fields at most once per frame: the first caller of Refresh
 * does the work and later calls in that frame return early. The menu press is taken before the
 * controls check; the axes and the other buttons are then either cleared as a group or copied from
 * the snapshot.
 */
#include "platform/fps/InputState.h"

#include "platform/engine/Engine.h"
#include "platform/fps/PlayerController.h"
#include "platform/input/InputModule.h"

namespace fps {

void InputState::Refresh() {
  const input::InputSnapshot& s = engine().Get<input::InputModule>().snapshot();
  // Frame 0 is also the initial value of frame_, so a snapshot numbered 0 is copied on each call
  // rather than mistaken for one already taken.
  if (s.frame == frame_ && frame_ != 0) return;
  frame_ = s.frame;

  // Must stay ahead of the early return below, which would otherwise leave an earlier frame's
  // press standing.
  menuPress = s.menu.pressedThisFrame;

  // Dead, in the menu or behind an end screen: the player has no controls but the menu's.
  const PlayerController* player = gameObject().GetComponentInParent<PlayerController>();
  const bool controls = engine().Get<input::InputModule>().PlayerControls();
  if (!controls || (player && (player->dead || player->menuShown))) {
    moveX = moveY = lookX = lookY = 0;
    fireHold = firePress = zoomHold = zoomPress = reloadHold = reloadPress = false;
    crouchHold = crouchPress = jumpHold = jumpPress = sprintHold = meleePress = fireModePress = false;
    nextWeaponPress = previousWeaponPress = flashlightPress = grenadeHold = grenadePress = false;
    return;
  }

  // Movement is limited to one unit per axis; look stays unclamped because it counts mouse travel
  // and has no fixed range.
  moveX = std::clamp(s.move.x, -1.0f, 1.0f);
  moveY = std::clamp(s.move.y, -1.0f, 1.0f);
  lookX = s.look.x;
  lookY = s.look.y;
  fireHold = s.fire.held;
  firePress = s.fire.pressedThisFrame;
  zoomHold = s.zoom.held;
  zoomPress = s.zoom.pressedThisFrame;
  reloadHold = s.reload.held;
  reloadPress = s.reload.pressedThisFrame;
  crouchHold = s.crouch.held;
  crouchPress = s.crouch.pressedThisFrame;
  jumpHold = s.jump.held;
  jumpPress = s.jump.pressedThisFrame;
  sprintHold = s.sprint.held;
  meleePress = s.melee.pressedThisFrame;
  fireModePress = s.fireMode.pressedThisFrame;
  nextWeaponPress = s.nextWeapon.pressedThisFrame;
  previousWeaponPress = s.previousWeapon.pressedThisFrame;
  flashlightPress = s.flashlight.pressedThisFrame;
  grenadeHold = s.grenade.held;
  grenadePress = s.grenade.pressedThisFrame;
}

void InputState::Describe(engine::TypeBuilder<InputState>& b) {
  b.Field("moveX", &InputState::moveX)
      .Field("moveY", &InputState::moveY)
      .Field("lookX", &InputState::lookX)
      .Field("lookY", &InputState::lookY)
      .Field("fireHold", &InputState::fireHold)
      .Field("zoomHold", &InputState::zoomHold)
      .Field("crouchHold", &InputState::crouchHold)
      .Field("sprintHold", &InputState::sprintHold)
      .Field("autoFire", &InputState::autoFire);
  b.ExecutionOrder(-100);
}

LONGSHOT_REGISTER(InputState);

}  // namespace fps
