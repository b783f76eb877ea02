#pragma once
// MovementController: walks the player's CharacterController from the InputState, on the player's root
// object. The player's origin is at its feet; the capsule's centre is kept at half its height.
//
// Each Tick (execution order -50, after InputState and before the look, the camera and the weapons), when
// the frame's scaled delta is above 0:
// - Stance: a crouch press toggles crouching (from prone it rises to a crouch); holding crouch for
//   `proneHoldTime` goes prone. A jump press rises one stance (prone → crouch → stand) and jumps only
//   when standing on the ground. Rising needs head room: a cast up from the capsule's top must find the
//   extra height clear. The capsule shrinks to the stance's height at once; the camera height follows at
//   `cameraHeightSpeed` (`proneRisen` holds while it climbs back from prone).
// - Sprint: sprint held while standing, grounded, not zoomed and moving (forward only when
//   `sprintForwardOnly`); a sprint held but refused while moving reads as `sprintCancel`.
// - Move: the axes along the body's flattened forward and right (a diagonal is not faster), at the
//   stance's speed; gravity pulls while airborne; a grounded body is pressed to the floor so it follows
//   steps and slopes down.
// - Falling: `fallingDistance` is the drop from the highest point since the ground was left. Landing after
//   a drop above `fallDamageThreshold` costs (drop − threshold) × `fallDamageMultiplier` health
//   (when `useFallDamage`).
// - `hideWeapon` is recomputed first in every Tick (holding an object or climbing hide the weapon);
//   the weapon sets it again in its own Tick when it wants the weapon hidden in that frame.
// A dead player, or one with the pause menu shown, gets no input: the body still falls and lands.
//
// FixedTick: while sprinting, cancels the pull of the weapon in hand.
//
// Content: {"type": "MovementController", "walkSpeed": 4, "sprintSpeed": 7, "jumpSpeed": 5.5, ...}
#include "platform/engine/Registry.h"
#include "platform/math/Math.h"

namespace physics {
class CharacterController;
}

namespace fps {

class InputState;
class PlayerController;

class MovementController : public engine::Component {
 public:
  // --- configuration
  // ----------------------------------------------------------------------------------------
  float walkSpeed = 4;
  float sprintSpeed = 7;
  float crouchSpeed = 2;
  float proneSpeed = 1;
  // Upward speed at take-off (m/s) and the pull of gravity (m/s²).
  float jumpSpeed = 5.5f;
  float gravity = 20;
  float maxFallSpeed = 40;
  // Capsule heights and eye heights (above the feet) per stance.
  float standingHeight = 2;
  float crouchHeight = 1.3f;
  float proneHeight = 0.7f;
  float standingCamHeight = 1.7f;
  float crouchCamHeight = 1.0f;
  float proneCamHeight = 0.45f;
  float cameraHeightSpeed = 4;
  float proneHoldTime = 0.6f;
  bool sprintForwardOnly = true;
  // The weapon may reload while sprinting.
  bool reloadWhileSprinting = false;
  bool useFallDamage = true;
  float fallDamageThreshold = 5;
  float fallDamageMultiplier = 8;

  // --- state (read by the camera, the look and the weapon)
  // ----------------------------------------------------
  float inputX = 0;
  float inputY = 0;
  bool moving = false;
  bool sprintActive = false;
  bool sprintCancel = false;
  bool crouched = false;
  bool prone = false;
  bool proneRisen = false;
  bool grounded = false;
  bool jumping = false;
  float fallingDistance = 0;
  // Current eye height above the feet.
  float cameraHeight = 1.7f;
  bool holdingObject = false;
  bool lowerGunForClimb = false;
  bool hideWeapon = false;
  // The velocity asked of the capsule in the last move (m/s).
  math::Vec3 velocity{0, 0, 0};

  engine::Ref<physics::CharacterController> controller;

  // Stance changes as the inputs make them (false when there is no head room to rise).
  bool SetCrouched(bool crouch);
  bool SetProne(bool lieDown);

  void OnCreate() override;
  void OnStart() override;
  void Tick() override;
  void FixedTick() override;

  static void Describe(engine::TypeBuilder<MovementController>& b);

 private:
  float StanceHeight() const;
  float StanceCamHeight() const;
  bool HeadRoomFor(float height) const;
  void ApplyCapsule();
  PlayerController* Player() const;

  float crouchHeldFor_ = 0;
  bool crouchHoldArmed_ = false;
  float verticalSpeed_ = 0;
  float highestY_ = 0;
  bool wasGrounded_ = true;
};

}  // namespace fps
