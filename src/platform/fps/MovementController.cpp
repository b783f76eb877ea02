/*
 * Drives the player's capsule from the input: each Tick settles the stance, picks a speed, adds
 * gravity, moves the CharacterController and then works out landing damage and eye height from
 * where the body ended up. The order matters, because the stance and jump code uses the grounded
 * state left by the previous Tick's move, while the landing code needs the new one. Stance changes
 * go through SetCrouched and SetProne, which keep the flags and the capsule in step. FixedTick
 * acts on the sprint state that Tick leaves behind.
 */
#include "platform/fps/MovementController.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/fps/InputState.h"
#include "platform/fps/PlayerController.h"
#include "platform/fps/WeaponInventory.h"
#include "platform/physics/Physics.h"

namespace fps {

namespace {
// Downward speed that keeps a grounded capsule on the floor (down steps and slopes) without bouncing.
constexpr float kStickToGroundSpeed = 2;
// Below this the axes count as centred and the body as standing still.
constexpr float kMoveDeadZone = 0.05f;
}  // namespace

PlayerController* MovementController::Player() const {
  return gameObject().GetComponentInParent<PlayerController>();
}

void MovementController::OnCreate() {
  if (!controller) controller.Reset(gameObject().GetComponent<physics::CharacterController>());
  if (!controller)
    engine::Log::Warning("MovementController on '" + gameObject().Path() +
                         "': no CharacterController on the object; add one so the player can move");
  cameraHeight = standingCamHeight;
}

void MovementController::OnStart() {
  ApplyCapsule();
  // The fall peak starts at the spawn height, so a player placed in the air is charged for the
  // drop from there.
  highestY_ = transform().position().y;
}

float MovementController::StanceHeight() const {
  // Prone is tested before crouched here, in StanceCamHeight and in the speed choice, so the three
  // agree on the stance.
  return prone ? proneHeight : crouched ? crouchHeight : standingHeight;
}

float MovementController::StanceCamHeight() const {
  return prone ? proneCamHeight : crouched ? crouchCamHeight : standingCamHeight;
}

void MovementController::ApplyCapsule() {
  physics::CharacterController* c = controller.Get();
  if (!c) return;
  c->height = StanceHeight();
  // The centre sits at half the height so the capsule's bottom stays at the object's origin: a
  // height of 1.8 puts it at 0.9, and a stance change moves the head, not the feet.
  c->center = math::Vec3(0, c->height * 0.5f, 0);
}

// Tells whether the capsule could grow to the given height where it stands. Without an active
// controller, or when the height is no greater than the present one, there is nothing to test and
// the answer is yes.
bool MovementController::HeadRoomFor(float height) const {
  physics::CharacterController* c = controller.Get();
  if (!c || !c->IsActiveAndEnabled()) return true;
  float extra = height - c->height;
  if (extra <= 0) return true;
  // A sphere of the capsule's radius swept up from the top cap's centre over the extra height.
  float radius = c->radius * 0.95f;
  math::Vec3 feet = transform().position();
  // For a capsule 1.0 high with radius 0.3 growing to 1.8, the sphere starts 0.7 above the feet
  // and sweeps 0.8 plus the skin width. The lower bound keeps the start at least one sphere radius
  // above the feet when the capsule is very short.
  math::Vec3 start = feet + math::Vec3(0, std::max(c->height - c->radius, radius), 0);
  // The sweep begins inside the player's own capsule, so that body has to be ignored or it could
  // count as the obstacle.
  const physics::BodyId self[] = {c->body()};
  auto hit = physics::Physics(engine()).SphereCast({.origin = start,
                                                    .radius = radius,
                                                    .direction = math::kUp,
                                                    .maxDistance = extra + c->skinWidth,
                                                    .layerMask = c->collisionMask,
                                                    .triggers = physics::QueryTriggerInteraction::kIgnore,
                                                    .ignore = self});
  return !hit;
}

// Crouches or stands up, also from prone. When a taller stance lacks head room it returns false
// and changes nothing; going from standing to crouched needs no test.
bool MovementController::SetCrouched(bool crouch) {
  if (!crouch && (crouched || prone) && !HeadRoomFor(standingHeight)) return false;
  if (crouch && prone && !HeadRoomFor(crouchHeight)) return false;
  // Has to read prone before it is cleared below. The flag then stays up until Tick has raised the
  // eyes to the new stance's height.
  if (prone) proneRisen = true;
  crouched = crouch;
  prone = false;
  ApplyCapsule();
  return true;
}

bool MovementController::SetProne(bool lieDown) {
  if (lieDown) {
    prone = true;
    crouched = false;
    proneRisen = false;
    ApplyCapsule();
    return true;
  }
  // Getting up from prone ends in a crouch, not standing, and can fail for lack of head room.
  return SetCrouched(true);
}

void MovementController::Tick() {
  float dt = engine().time().deltaTime;
  // With no time passing the whole step is skipped, so a press in such a frame changes no stance
  // and starts no jump.
  if (dt <= 0) return;
  PlayerController* player = Player();
  InputState* input =
      player && player->inputState ? player->inputState.Get() : gameObject().GetComponent<InputState>();
  if (input) input->Refresh();

  hideWeapon = holdingObject || lowerGunForClimb;

  // InputState already reads centred and released while the player is dead or in the menu.
  inputX = input ? input->moveX : 0;
  inputY = input ? input->moveY : 0;
  bool crouchPress = input && input->crouchPress;
  bool crouchHold = input && input->crouchHold;
  bool jumpPress = input && input->jumpPress;
  bool sprintHold = input && input->sprintHold;

  // --- stance
  if (crouchPress) {
    if (prone)
      SetCrouched(true);
    else
      SetCrouched(!crouched);
    crouchHeldFor_ = 0;
    // A press toggles the crouch at once and also arms the hold timer, so keeping the control down
    // goes on to prone. A press made while prone rises to a crouch and can lead back down the same
    // way.
    crouchHoldArmed_ = true;
  }
  if (crouchHold && crouchHoldArmed_) {
    crouchHeldFor_ += dt;
    // If the time runs out in the air the timer stays armed, and the player goes prone after
    // landing if the control is still held.
    if (crouchHeldFor_ >= proneHoldTime && !prone && grounded) {
      SetProne(true);
      // Disarming makes one hold lie down only once; another press is needed to arm it again.
      crouchHoldArmed_ = false;
    }
  } else {
    crouchHoldArmed_ = false;
  }
  bool jumpedNow = false;
  if (jumpPress) {
    // From a low stance the jump control only rises one stage: from prone, the first press
    // crouches, the second stands and the third jumps, given head room.
    if (prone)
      SetCrouched(true);
    else if (crouched)
      SetCrouched(false);
    else if (grounded) {
      verticalSpeed_ = jumpSpeed;
      jumping = true;
      jumpedNow = true;
    }
  }

  // --- sprint and speed
  float inputLength = std::hypot(inputX, inputY);
  bool wantsMove = inputLength > kMoveDeadZone;
  bool zoomed = player && player->zoomed;
  // Being grounded is required, so a sprinter who leaves the ground drops to walkSpeed while
  // airborne.
  bool sprintAllowed = !crouched && !prone && grounded && !zoomed && wantsMove &&
                       (!sprintForwardOnly || inputY > kMoveDeadZone);
  sprintActive = sprintHold && sprintAllowed;
  // Reports a sprint that is asked for while moving but refused, for instance when crouched or
  // zoomed.
  sprintCancel = sprintHold && !sprintAllowed && wantsMove;
  float speed = prone ? proneSpeed : crouched ? crouchSpeed : sprintActive ? sprintSpeed : walkSpeed;

  math::Vec3 forward = transform().forward();
  forward.y = 0;
  math::Vec3 right = transform().right();
  right.y = 0;
  if (glm::length(forward) > 1e-4f) forward = glm::normalize(forward);
  if (glm::length(right) > 1e-4f) right = glm::normalize(right);
  math::Vec3 wish = forward * inputY + right * inputX;
  // Only lengths above 1 are cut: full forward and right (about 1.41) becomes 1, so diagonals are
  // no faster, while a half-pushed axis still gives half speed.
  if (glm::length(wish) > 1) wish = glm::normalize(wish);
  math::Vec3 horizontal = wish * speed;

  // --- gravity
  if (grounded && !jumpedNow) {
    verticalSpeed_ = -kStickToGroundSpeed;
  } else {
    verticalSpeed_ = std::max(verticalSpeed_ - gravity * dt, -maxFallSpeed);
  }
  velocity = horizontal + math::Vec3(0, verticalSpeed_, 0);

  physics::CharacterController* c = controller.Get();
  if (c && c->IsActiveAndEnabled()) {
    physics::CollisionFlags flags = c->Move(velocity * dt);
    // Hitting a ceiling ends the rise at once; otherwise the body would press against it until
    // gravity had used up the jump speed.
    if (physics::Has(flags, physics::CollisionFlags::kAbove) && verticalSpeed_ > 0) verticalSpeed_ = 0;
    grounded = c->isGrounded();
    math::Vec3 travelled = c->velocity();
    // Uses the speed actually travelled, so pushing against a wall does not count as moving.
    moving = wantsMove && std::hypot(travelled.x, travelled.z) > 0.1f;
  } else {
    grounded = false;
    moving = false;
  }

  // --- falling and landing
  float y = transform().position().y;
  if (grounded) {
    if (!wasGrounded_) {
      // The drop is measured from the highest point since leaving the ground, so a 1 m jump off a
      // 4 m ledge counts as 5. With a threshold of 3 and a multiplier of 10 that costs 20. It must
      // be read before highestY_ is reset below.
      float drop = highestY_ - y;
      if (useFallDamage && drop > fallDamageThreshold && player)
        player->ApplyDamage((drop - fallDamageThreshold) * fallDamageMultiplier, transform().position(),
                            DamageCause::Fall);
    }
    jumping = false;
    highestY_ = y;
    fallingDistance = 0;
  } else {
    highestY_ = std::max(highestY_, y);
    fallingDistance = highestY_ - y;
  }
  wasGrounded_ = grounded;

  // --- eye height
  float target = StanceCamHeight();
  // MoveTowards stops exactly on the target, so the comparison below is sure to be met once the
  // eyes have risen.
  cameraHeight = math::MoveTowards(cameraHeight, target, cameraHeightSpeed * dt);
  if (proneRisen && cameraHeight >= target) proneRisen = false;
}

void MovementController::FixedTick() {
  // Both flags come from the latest Tick, so sprinting in place against a wall leaves the weapon
  // alone.
  if (!sprintActive || !moving) return;
  PlayerController* player = Player();
  WeaponInventory* inventory = player ? player->weaponInventory.Get() : nullptr;
  if (WeaponSlot* slot = WeaponInventory::InHand(inventory)) slot->CancelWeaponPull(false);
}

void MovementController::Describe(engine::TypeBuilder<MovementController>& b) {
  b.Field("walkSpeed", &MovementController::walkSpeed)
      .Field("sprintSpeed", &MovementController::sprintSpeed)
      .Field("crouchSpeed", &MovementController::crouchSpeed)
      .Field("proneSpeed", &MovementController::proneSpeed)
      .Field("jumpSpeed", &MovementController::jumpSpeed)
      .Field("gravity", &MovementController::gravity)
      .Field("maxFallSpeed", &MovementController::maxFallSpeed)
      .Field("standingHeight", &MovementController::standingHeight)
      .Field("crouchHeight", &MovementController::crouchHeight)
      .Field("proneHeight", &MovementController::proneHeight)
      .Field("standingCamHeight", &MovementController::standingCamHeight)
      .Field("crouchCamHeight", &MovementController::crouchCamHeight)
      .Field("proneCamHeight", &MovementController::proneCamHeight)
      .Field("cameraHeightSpeed", &MovementController::cameraHeightSpeed)
      .Field("proneHoldTime", &MovementController::proneHoldTime)
      .Field("sprintForwardOnly", &MovementController::sprintForwardOnly)
      .Field("reloadWhileSprinting", &MovementController::reloadWhileSprinting)
      .Field("useFallDamage", &MovementController::useFallDamage)
      .Field("fallDamageThreshold", &MovementController::fallDamageThreshold)
      .Field("fallDamageMultiplier", &MovementController::fallDamageMultiplier)
      .Field("inputX", &MovementController::inputX)
      .Field("inputY", &MovementController::inputY)
      .Field("moving", &MovementController::moving)
      .Field("sprintActive", &MovementController::sprintActive)
      .Field("sprintCancel", &MovementController::sprintCancel)
      .Field("crouched", &MovementController::crouched)
      .Field("prone", &MovementController::prone)
      .Field("proneRisen", &MovementController::proneRisen)
      .Field("grounded", &MovementController::grounded)
      .Field("jumping", &MovementController::jumping)
      .Field("fallingDistance", &MovementController::fallingDistance)
      .Field("cameraHeight", &MovementController::cameraHeight)
      .Field("holdingObject", &MovementController::holdingObject)
      .Field("lowerGunForClimb", &MovementController::lowerGunForClimb)
      .Field("hideWeapon", &MovementController::hideWeapon)
      .Field("velocity", &MovementController::velocity)
      .Field("controller", &MovementController::controller);
  b.Op("SetCrouched", &MovementController::SetCrouched).Op("SetProne", &MovementController::SetProne);
  // Runs after InputState (-100) and before MouseLook (-40), so a frame's movement follows the
  // body yaw written in the frame before.
  b.ExecutionOrder(-50);
}

LONGSHOT_REGISTER(MovementController);

}  // namespace fps
