#pragma once
// WeaponFrameworkConfig: the part of a weapon's configuration (and two pieces of its run-time state) that
// the framework's view model, pivot and shell casings read. The weapon component owns these values as
// fields of its own; it copies them out through WeaponConfigSource whenever a framework component asks.
// The defaults are those a weapon has when nothing is authored, and what the framework uses while the
// slot in hand has no weapon component (the bare unarmed slot).
//
// Units: positions in metres in the weapon holder's parent (the camera) axes, x right, y up, z forward;
// angles in degrees; times in seconds of game time.
#include "platform/math/Math.h"

namespace fps {

struct WeaponFrameworkConfig {
  // --- model positions (offsets of the weapon holder from its rest position) -----------------------------
  math::Vec3 unzoomPosition{-0.02f, 0.0127f, 0};  // hip
  math::Vec3 zoomPosition{-0.07f, 0.032f, 0};     // sights up
  math::Vec3 sprintPosition{0.075f, 0.0075f, 0};  // sprint pose
  // Added to the hip position (y only while moving for the walk values).
  float crouchWalkYPosition = -0.01f;
  float crouchYPosition = -0.005f;
  float crouchXPosition = -0.005f;
  float walkYPosition = -0.008f;

  // --- bob: per stance, multipliers of the view model's base bob amplitudes (x, y, z) ---------------------
  math::Vec3 walkBobAngles{1, 1, 1}, walkBobPosition{1, 1, 1};
  math::Vec3 sprintBobAngles{1, 1, 1}, sprintBobPosition{1, 1, 1};
  math::Vec3 zoomBobAngles{1, 1, 1}, zoomBobPosition{1, 1, 1};
  math::Vec3 crouchBobAngles{1, 1, 1}, crouchBobPosition{1, 1, 1};
  math::Vec3 proneBobAngles{1, 1, 1}, proneBobPosition{1, 1, 1};

  // --- sway: multipliers of the view model's base look sway and idle (breathing) sway ---------------------
  float swayAmountUnzoomed = 1;
  float swayAmountZoomed = 1;
  float idleSwayAmt = 1;
  float swimIdleSwayAmt = 1;
  float zoomIdleSwayAmt = 1;
  // Sideways lean of the model against strafing, per pose (multipliers of the view model's base).
  float strafeSideUnzoom = 0.5f;
  float strafeSideZoom = 0.2f;
  float strafeSideSprint = 0.2f;

  // --- shot kick-back of the model along z (negative: toward the player) ----------------------------------
  float kickBackAmtUnzoom = -0.025f;
  float kickBackAmtZoom = -0.0175f;

  // --- zoom --------------------------------------------------------------------------------------------
  bool canZoom = true;
  // Field of view while zoomed, while dead-zone zooming and in third person (0 keeps the camera's own).
  float zoomFOV = 55;
  float zoomFOVDz = 53;
  float zoomFOVTp = 0;
  // Dead-zone limits of free aiming, in units of the pivot's `deadZoneScale` degrees.
  float verticalDZUpper = 31;
  float verticalDZLower = 12;
  float horizontalDZ = 48;

  // --- shell casings
  // ----------------------------------------------------------------------------------------
  float shellRotateUp = 0.25f;    // spin about the casing's right axis
  float shellRotateSide = 0.25f;  // spin about the casing's up axis
  int shellDuration = 5;          // seconds a casing lies before it is taken back

  // --- kind and run-time state
  // ------------------------------------------------------------------------------
  bool unarmed = true;
  bool meleeWeapon = false;
  float fireRate = 0.097f;
  // Game time of the weapon's last shot (its `shootStartTime`); a change is a new shot.
  float shootStartTime = -16;
};

}  // namespace fps
