/*
 * Turns the look's movement into a free-aim offset and eases the weapon's dips, leaving both as
 * plain values for other components to apply. Each Tick completes the references, reads the
 * configuration of the weapon in hand, then updates the dead zone and, if time has passed, the
 * animation. The dead zone works on the difference between the look's angles now and at the end of
 * the previous Tick, so those are stored last.
 */
#include "platform/fps/WeaponPivotControl.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/fps/CameraRig.h"
#include "platform/fps/MouseLook.h"
#include "platform/fps/MovementController.h"
#include "platform/fps/PlayerController.h"
#include "platform/fps/WeaponConfigSource.h"
#include "platform/fps/WeaponInventory.h"

namespace fps {

LONGSHOT_REGISTER(WeaponPivotControl);

void WeaponPivotControl::Describe(engine::TypeBuilder<WeaponPivotControl>& b) {
  b.Field("deadZoneZooming", &WeaponPivotControl::deadZoneZooming)
      .Field("deadZoneScale", &WeaponPivotControl::deadZoneScale)
      .Field("recenterTime", &WeaponPivotControl::recenterTime)
      .Field("switchDipAngles", &WeaponPivotControl::switchDipAngles)
      .Field("switchDipPosition", &WeaponPivotControl::switchDipPosition)
      .Field("landDipAngles", &WeaponPivotControl::landDipAngles)
      .Field("landDipPosition", &WeaponPivotControl::landDipPosition)
      .Field("landFullAirTime", &WeaponPivotControl::landFullAirTime)
      .Field("landRecoverySpeed", &WeaponPivotControl::landRecoverySpeed)
      .Field("animSmoothTime", &WeaponPivotControl::animSmoothTime)
      .Field("deadZoneActive", &WeaponPivotControl::deadZoneActive)
      .Field("deadZoneAngles", &WeaponPivotControl::deadZoneAngles)
      .Field("animOffsetTarget", &WeaponPivotControl::animOffsetTarget)
      .Field("animPosition", &WeaponPivotControl::animPosition)
      .Field("playerController", &WeaponPivotControl::playerController)
      .Field("mouseLook", &WeaponPivotControl::mouseLook)
      .Field("movement", &WeaponPivotControl::movement)
      .Field("inventory", &WeaponPivotControl::inventory);
  b.Op("ToggleDeadZoneZooming", &WeaponPivotControl::ToggleDeadZoneZooming)
      .Op("SetDeadZoneZooming", &WeaponPivotControl::SetDeadZoneZooming);
  b.ExecutionOrder(-35);
}

void WeaponPivotControl::OnCreate() {
  Resolve();
}

// Repeated every Tick, so a reference that could not be found at creation is picked up later,
// while one already set is kept. The player comes first because the others are reached through it.
// Look and movement prefer the player's own reference to a component on its object; the inventory
// prefers the one beside this component.
void WeaponPivotControl::Resolve() {
  if (!playerController) playerController.Reset(gameObject().GetComponentInParent<PlayerController>());
  PlayerController* player = playerController.Get();
  if (!mouseLook && player) mouseLook = player->mouseLook;
  if (!mouseLook && player) mouseLook.Reset(player->gameObject().GetComponent<MouseLook>());
  if (!movement && player) movement = player->movementController;
  if (!movement && player) movement.Reset(player->gameObject().GetComponent<MovementController>());
  if (!inventory) inventory.Reset(gameObject().GetComponent<WeaponInventory>());
  if (!inventory && player) inventory = player->weaponInventory;
}

void WeaponPivotControl::Tick() {
  Resolve();
  WeaponFrameworkConfig config;
  WeaponConfigSource::Read(WeaponInventory::InHand(inventory.Get()), config);
  const float dt = engine().time().deltaTime;
  UpdateDeadZone(config, dt);
  if (dt > 0) UpdateAnimation(dt);
}

void WeaponPivotControl::UpdateDeadZone(const WeaponFrameworkConfig& config, float dt) {
  PlayerController* player = playerController.Get();
  MouseLook* look = mouseLook.Get();
  bool thirdPerson = player && player->cameraRig && player->cameraRig->thirdPersonActive;
  // Requiring look here is what lets the active branch below use it without a null test.
  deadZoneActive = deadZoneZooming && player && player->zoomed && !player->dead && !thirdPerson && look;
  if (look) look->deadZoneAiming = deadZoneActive;

  if (deadZoneActive) {
    // Entering: the turn of this frame is measured from here on.
    if (!wasActive_) {
      prevYaw_ = look->yaw;
      prevPitch_ = look->pitch;
    }
    // With the default limits and scale this is 48 × 0.25 = 12 degrees to either side, 7.75 up and
    // 3 down. The floor of 0 keeps the lower bound of each clamp from exceeding the upper one,
    // which std::clamp does not allow.
    const float side = std::max(0.0f, config.horizontalDZ * deadZoneScale);
    const float up = std::max(0.0f, config.verticalDZUpper * deadZoneScale);
    const float down = std::max(0.0f, config.verticalDZLower * deadZoneScale);
    const float turnYaw = math::DeltaAngle(prevYaw_, look->yaw);
    const float turnUp = look->pitch - prevPitch_;

    // Example with a 12 degree limit: at 10 with a turn of 5, wantYaw is 15 and keptYaw 12, so the
    // view ends 3 degrees past prevYaw_.
    const float wantYaw = deadZoneAngles.y + turnYaw;
    const float keptYaw = std::clamp(wantYaw, -side, side);
    // The look's pitch grows upward and deadZoneAngles.x downward, hence the minus and the range
    // from -up to down. A turn of 10 up from the centre wants -10, keeps -7.75 and raises the view
    // by 2.25.
    const float wantDown = deadZoneAngles.x - turnUp;
    const float keptDown = std::clamp(wantDown, -up, down);
    deadZoneAngles = {keptDown, keptYaw, 0};
    // The view keeps only the part of the turn that went past an edge.
    if (turnYaw != 0 || turnUp != 0)
      look->SetAngles(prevYaw_ + (wantYaw - keptYaw), prevPitch_ - (wantDown - keptDown));
  } else if (dt > 0) {
    deadZoneAngles = math::SmoothDamp(deadZoneAngles, math::Vec3(0), recenterVelocity_, recenterTime, dt);
  }
  // Read after SetAngles, so that pointing the look back is not taken for a turn in the next Tick.
  // It also runs while the zone is inactive.
  if (look) {
    prevYaw_ = look->yaw;
    prevPitch_ = look->pitch;
  }
  wasActive_ = deadZoneActive;
}

void WeaponPivotControl::UpdateAnimation(float dt) {
  math::Vec3 wantAngles{0, 0, 0};
  math::Vec3 wantPosition{0, 0, 0};
  if (inventory && inventory->switching) {
    wantAngles += switchDipAngles;
    wantPosition += switchDipPosition;
  }

  if (MovementController* move = movement.Get()) {
    if (!move->grounded) {
      airTime_ += dt;
    } else {
      // airTime_ is reset on the first grounded Tick, so one landing starts one dip. After 0.3 s
      // in the air with landFullAirTime 0.6 the strength is 0.5. The max keeps a stronger dip
      // still fading from being cut short by a lighter landing, and a landFullAirTime of 0 or less
      // gives full strength without dividing by it.
      if (airTime_ >= 0.2f)
        landDip_ =
            std::max(landDip_, landFullAirTime > 0 ? std::min(1.0f, airTime_ / landFullAirTime) : 1.0f);
      airTime_ = 0;
    }
  }
  // An exponential makes the fade independent of the frame rate: at speed 6 about 37 % is left
  // after 1/6 s, however many Ticks that took.
  landDip_ *= std::exp(-landRecoverySpeed * dt);
  wantAngles += landDipAngles * landDip_;
  wantPosition += landDipPosition * landDip_;

  // The wanted values jump when a switch starts or ends or the player lands; the smoothing turns
  // those jumps into motion. Each offset needs its own velocity, carried from Tick to Tick.
  animOffsetTarget = math::SmoothDamp(animOffsetTarget, wantAngles, angleVelocity_, animSmoothTime, dt);
  animPosition = math::SmoothDamp(animPosition, wantPosition, positionVelocity_, animSmoothTime, dt);
}

}  // namespace fps
