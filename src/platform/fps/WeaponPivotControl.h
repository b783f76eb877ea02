#pragma once
// WeaponPivotControl: free aiming inside a dead zone while zoomed (the pause menu's "Free Aim Zooming"),
// and the animated offsets of the weapon's pivot. It sits on the weapon holder next to the
// ViewModelController and moves no object itself: the ViewModelController turns the holder by
// `deadZoneAngles` and by the pitch (x) of `animOffsetTarget` and moves it by `animPosition`; the weapon
// component adds the yaw (y) and the roll (z) of `animOffsetTarget` to its own aim angles and roll.
//
// Dead zone, each Tick (execution order -35: after the MouseLook, before the weapons):
// - `deadZoneActive` = `deadZoneZooming`, the player zoomed and alive, first-person view. The MouseLook's
//   `deadZoneAiming` follows it every Tick (this component is its only writer), so the weapon casts along
//   the holder's direction and skips its view climb while it holds.
// - While active, the turn the look made in this frame moves the pivot first: `deadZoneAngles` takes it up
//   to the limits of the weapon in hand (horizontalDZ to either side, verticalDZUpper up, verticalDZLower
//   down, each × `deadZoneScale` degrees) and the view keeps only what goes past an edge (the look is
//   pointed back by the rest). The weapon roams the scope picture; the view follows once it pushes an edge.
// - Otherwise the pivot eases back to the centre over about `recenterTime` and the view turns as usual.
//
// Animated offsets, same Tick, on scaled time (they hold while paused): while the inventory switches
// weapons the pivot dips and tilts by `switchDipAngles` / `switchDipPosition`; landing after at least
// 0.2 s in the air dips it by `landDipAngles` / `landDipPosition` × (air time ÷ `landFullAirTime`, at
// most 1), which dies away at `landRecoverySpeed` per second. `animOffsetTarget` and `animPosition`
// follow the sum of these over `animSmoothTime`, so their readers can apply them as they are.
//
// Content: {"type": "WeaponPivotControl", "deadZoneZooming": false, "deadZoneScale": 0.25}
#include "platform/engine/Registry.h"
#include "platform/math/Math.h"

namespace fps {

class MouseLook;
class MovementController;
class PlayerController;
class WeaponInventory;
struct WeaponFrameworkConfig;

class WeaponPivotControl : public engine::Component {
 public:
  // The option: free aiming while zoomed.
  bool deadZoneZooming = false;
  // Degrees per unit of a weapon's dead-zone limits.
  float deadZoneScale = 0.25f;
  float recenterTime = 0.15f;

  math::Vec3 switchDipAngles{20, 0, -12};  // x pitch down, y yaw right, z roll (degrees)
  math::Vec3 switchDipPosition{0, -0.08f, 0};
  math::Vec3 landDipAngles{4, 0, 0};
  math::Vec3 landDipPosition{0, -0.03f, 0};
  float landFullAirTime = 0.6f;
  float landRecoverySpeed = 6;
  float animSmoothTime = 0.08f;

  // --- reports (written every Tick) ---------------------------------------------------------------------
  bool deadZoneActive = false;
  // Free-aim turn of the pivot from the view's centre: x pitch (down positive), y yaw (right positive).
  math::Vec3 deadZoneAngles{0, 0, 0};
  // Animated angle offsets (x pitch down, y yaw right, z roll; degrees) and position offset (metres).
  math::Vec3 animOffsetTarget{0, 0, 0};
  math::Vec3 animPosition{0, 0, 0};

  // --- references (found through the player above when not set) ------------------------------------------
  engine::Ref<PlayerController> playerController;
  engine::Ref<MouseLook> mouseLook;
  engine::Ref<MovementController> movement;
  engine::Ref<WeaponInventory> inventory;

  void ToggleDeadZoneZooming() { deadZoneZooming = !deadZoneZooming; }
  void SetDeadZoneZooming(bool on) { deadZoneZooming = on; }

  void OnCreate() override;
  void Tick() override;

  static void Describe(engine::TypeBuilder<WeaponPivotControl>& b);

 private:
  void Resolve();
  void UpdateDeadZone(const WeaponFrameworkConfig& config, float dt);
  void UpdateAnimation(float dt);

  bool wasActive_ = false;
  float prevYaw_ = 0;
  float prevPitch_ = 0;
  math::Vec3 recenterVelocity_{0, 0, 0};
  math::Vec3 angleVelocity_{0, 0, 0};
  math::Vec3 positionVelocity_{0, 0, 0};
  float airTime_ = 0;
  float landDip_ = 0;
};

}  // namespace fps
