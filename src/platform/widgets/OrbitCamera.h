#pragma once
// A showcase camera: the player drags on the screen and the camera orbits its object around a target.
//
// Contract:
// - The camera sits on a sphere around `target`'s world position: yaw and pitch (degrees, the engine's
//   Euler convention: positive pitch looks down from above) and `distance`. It always looks at the target.
//   Without a target it does nothing.
// - SetTarget(object) keeps the view the camera has now: yaw and pitch come from the direction from the
//   target to the camera, so a camera placed at an anchor keeps looking the anchor's way; `distance`
//   (clamped to [minDistance, maxDistance]) is kept from the field. The camera is placed at once. A target
//   given in content, or assigned to the field, is taken the same way in the next LateTick.
// - In LateTick (after the target moved in Tick) the camera reads the frame's pointer drag from the input
//   module's snapshot — the oldest finger's movement, else the mouse's while its button is held; a press
//   counts from the frame after it came down — and turns by xSpeed degrees of yaw per pixel of horizontal
//   drag and ySpeed degrees of pitch per pixel of vertical drag (dragging up lowers the camera). Pitch
//   stays within [yMinLimit, yMaxLimit]. The wheel moves the camera in by zoomSpeed metres per notch
//   (two-finger pinching is not read). The drag is read anywhere on the screen, over widgets too.
//   Drag(dx, dy) gives the same drag in pixels from code or a scenario (it counts for the next LateTick).
// - Once no pointer has been down and no drag given for idleDelay seconds, the camera turns by
//   autoRotateSpeed degrees of yaw per second (0: it stays). It starts idle.
// - damping is a time constant in seconds: the shown angles approach the dragged ones by 1 - e^(-dt/damping)
//   per frame (0: the camera follows the drag at once). Limits hold for the dragged angles, so the shown
//   ones never leave them either.
// - Time is unscaled: the showcase turns and settles the same way when the game is paused or slowed.
#include <cstdint>

#include "platform/engine/Registry.h"

namespace widgets {

class OrbitCamera : public engine::Component {
 public:
  engine::Ref<engine::GameObject> target;
  float distance = 5;
  float minDistance = 1;
  float maxDistance = 20;
  float xSpeed = 0.25f;  // degrees of yaw per pixel
  float ySpeed = 0.25f;  // degrees of pitch per pixel
  float yMinLimit = -20;
  float yMaxLimit = 80;
  float zoomSpeed = 1;  // metres per wheel notch
  float autoRotateSpeed = 10;
  float idleDelay = 2;
  float damping = 0;

  void SetTarget(engine::GameObject* object);
  void Drag(float dx, float dy);

  // The angles the camera is turning toward and the ones shown now, degrees.
  float yaw() const { return yaw_; }
  float pitch() const { return pitch_; }
  float shownYaw() const { return shownYaw_; }
  float shownPitch() const { return shownPitch_; }

  void LateTick() override;

  static void Describe(engine::TypeBuilder<OrbitCamera>& b) {
    b.Field("target", &OrbitCamera::target)
        .Field("distance", &OrbitCamera::distance)
        .Field("minDistance", &OrbitCamera::minDistance)
        .Field("maxDistance", &OrbitCamera::maxDistance)
        .Field("xSpeed", &OrbitCamera::xSpeed)
        .Field("ySpeed", &OrbitCamera::ySpeed)
        .Field("yMinLimit", &OrbitCamera::yMinLimit)
        .Field("yMaxLimit", &OrbitCamera::yMaxLimit)
        .Field("zoomSpeed", &OrbitCamera::zoomSpeed)
        .Field("autoRotateSpeed", &OrbitCamera::autoRotateSpeed)
        .Field("idleDelay", &OrbitCamera::idleDelay)
        .Field("damping", &OrbitCamera::damping);
    b.Op("SetTarget", &OrbitCamera::SetTarget).Op("Drag", &OrbitCamera::Drag);
  }

 private:
  void TakeView();
  void Place();
  // This frame's drag in pixels from the snapshot; `touching` tells whether a pointer is down.
  math::Vec2 PointerDrag(bool& touching, float& scroll);

  float yaw_ = 0, pitch_ = 0;
  float shownYaw_ = 0, shownPitch_ = 0;
  math::Vec2 pendingDrag_{0, 0};
  double lastDragTime_ = -1e300;
  // The mouse as last seen down, to turn its positions into a drag.
  math::Vec2 lastMouse_{0, 0};
  std::uint64_t lastMouseFrame_ = 0;
  engine::Ref<engine::GameObject> viewOf_;  // the target whose view was taken
};

}  // namespace widgets
