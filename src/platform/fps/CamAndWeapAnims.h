#pragma once
// CamAndWeapAnims: the animated offsets of the main camera and of the first-person weapon. It sits on the
// main camera (next to the CameraRig) and turns two things into four vectors:
//
// - Camera animations. The weapon sets triggers on the camera's Animator ("CamIdle", "CamSwitch",
//   "CamMeleeSwingLeft", "CamMeleeSwingRight", "CamReloadPistol", "CamReloadMP5", "CamReloadAK47",
//   "CamReloadSingle") and its speed. While the Animator is in a state that has a curve in `curves`,
//   `camPosAnim` and `camAngleAnim` follow that curve (see CamAnimCurve); in any other state they are 0.
//   A camera without an Animator gets one at creation (`addCameraAnimator`) with DefaultCameraController():
//   every trigger above plays its state from the start (again when set again), and each non-idle state
//   returns to "CamIdle" when its pass ends.
// - The walk cycle. While the player moves on the ground, a phase advances with the distance walked
//   (`bobCyclesPerMetre`) and `weapPosAnim` / `weapAngleAnim` trace one step cycle of unit size:
//   position (sin φ, −(1 − cos 2φ) ÷ 2, 0), angles ((1 − cos 2φ) ÷ 2, sin φ, sin φ), scaled by `bobWeight`,
//   which rises to 1 while moving and falls to 0 when stopped over `bobBlendTime`. The view model scales
//   them by the bob amounts of the weapon in hand; the weapon rolls its model by the z angle.
//
// Timing: the vectors are computed in Tick (execution order 10, after the movement, the look and the
// weapons' Tick), so every LateTick of the frame reads this frame's values; the camera Animator's state is
// the one of its last update (the previous frame's end). LateTick applies camPosAnim and camAngleAnim on
// top of the camera's own placement, which the CameraRig (position, LateTick) and the MouseLook (rotation,
// Tick) write afresh every frame; when neither rewrote it since the last application, the offset is
// replaced, never added twice. Everything runs on scaled time and holds while paused.
//
// Content: {"type": "CamAndWeapAnims", "bobCyclesPerMetre": 0.6, "curves": [CURVE, ...]}
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/engine/Registry.h"
#include "platform/fps/CamAnimCurve.h"
#include "platform/math/Math.h"

namespace anim {
class Animator;
}

namespace fps {

class MovementController;

class CamAndWeapAnims : public engine::Component {
 public:
  CamAndWeapAnims();

  // --- outputs -------------------------------------------------------------------------------------------
  math::Vec3 camPosAnim{0, 0, 0};
  math::Vec3 camAngleAnim{0, 0, 0};
  math::Vec3 weapPosAnim{0, 0, 0};
  math::Vec3 weapAngleAnim{0, 0, 0};

  // --- walk cycle ------------------------------------------------------------------------------------------
  float bobCyclesPerMetre = 0.6f;
  float bobBlendTime = 0.15f;
  // Below this ground speed (m/s) the player counts as standing.
  float bobMinSpeed = 0.1f;
  float bobWeight = 0;  // report
  float bobPhase = 0;   // report, radians in [0, 2π)

  // --- camera animations -----------------------------------------------------------------------------------
  std::vector<CamAnimCurve> curves;
  bool addCameraAnimator = true;
  engine::Ref<anim::Animator> cameraAnimator;
  // The player's movement (found through the player above when not set).
  engine::Ref<MovementController> movement;

  // The camera state graph described above, with the lengths of `curves`.
  static anim::AnimatorController DefaultCameraController(const std::vector<CamAnimCurve>& curves);
  // The curve of `state`, or nullptr.
  const CamAnimCurve* CurveOf(std::string_view state) const;

  void OnCreate() override;
  void Tick() override;
  void LateTick() override;

  static void Describe(engine::TypeBuilder<CamAndWeapAnims>& b);

 private:
  bool applied_ = false;
  math::Vec3 basePosition_{0, 0, 0};
  math::Quat baseRotation_{1, 0, 0, 0};
  math::Vec3 appliedPosition_{0, 0, 0};
  math::Quat appliedRotation_{1, 0, 0, 0};
};

}  // namespace fps
