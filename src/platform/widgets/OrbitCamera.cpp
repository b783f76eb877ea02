/*
 * Orbits a camera around a target by drags, wheel and an idle spin. TakeView derives the angles
 * from where the camera stands, LateTick adds the frame's input and eases the shown angles after
 * them, and Place turns those and the distance into a transform. TakeView and Place dereference
 * the target, so callers check it first.
 */
#include "platform/widgets/OrbitCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/input/InputModule.h"

namespace widgets {

LONGSHOT_REGISTER(OrbitCamera);

namespace {

// std::clamp is undefined when the low bound exceeds the high one, so limits authored in reverse
// are sorted first.
float ClampBetween(float v, float a, float b) {
  return std::clamp(v, std::min(a, b), std::max(a, b));
}

// Degrees in (-180, 180].
float Signed(float degrees) {
  return math::DeltaAngle(0, degrees);
}

}  // namespace

void OrbitCamera::SetTarget(engine::GameObject* object) {
  target.Reset(object);
  if (!target) {
    viewOf_.Reset();
    return;
  }
  TakeView();
  Place();
}

void OrbitCamera::Drag(float dx, float dy) {
  // A NaN let in here would stay in the angles for good.
  if (!std::isfinite(dx) || !std::isfinite(dy)) return;
  pendingDrag_ += math::Vec2(dx, dy);
  lastDragTime_ = engine().time().unscaledTime;
}

void OrbitCamera::TakeView() {
  viewOf_ = target;
  const math::Vec3 offset = transform().position() - target->transform().position();
  // Normalizing a near-zero offset would give no usable direction.
  if (glm::length(offset) > 1e-5f) {
    const math::Vec3 look = -glm::normalize(offset);
    yaw_ = std::atan2(look.x, look.z) * math::kRadToDeg;
    // A camera 5 above and 5 behind its target has look.y of about -0.707, so a pitch of 45. The
    // clamp keeps rounding from pushing asin outside its domain.
    pitch_ = std::asin(std::clamp(-look.y, -1.0f, 1.0f)) * math::kRadToDeg;
  } else {
    // On the target itself: keep the way the camera faces.
    const math::Vec3 euler = transform().eulerAngles();
    // Signed turns 350 into -10; unsigned, it would be clamped to the upper pitch limit.
    yaw_ = Signed(euler.y);
    pitch_ = Signed(euler.x);
  }
  pitch_ = ClampBetween(pitch_, yMinLimit, yMaxLimit);
  shownYaw_ = yaw_;
  shownPitch_ = pitch_;
  pendingDrag_ = {0, 0};
}

void OrbitCamera::Place() {
  if (!std::isfinite(distance)) distance = minDistance;
  distance = ClampBetween(distance, minDistance, maxDistance);
  const math::Quat rotation = math::Euler(shownPitch_, shownYaw_, 0);
  transform().SetRotation(rotation);
  transform().SetPosition(target->transform().position() - rotation * math::kForward * distance);
}

math::Vec2 OrbitCamera::PointerDrag(bool& touching, float& scroll) {
  touching = false;
  scroll = 0;
  auto* input = engine().Find<input::InputModule>();
  if (!input) return {0, 0};
  const input::InputSnapshot& snapshot = input->snapshot();
  const input::PointerState& pointer = snapshot.pointer;
  scroll = pointer.scroll;
  if (!pointer.touches.empty()) {
    // The oldest finger; when it lifts, the next one carries on from its own last position.
    const input::Touch& finger = pointer.touches.front();
    touching = true;
    // 0 means there is no earlier mouse position, so a mouse press after a touch starts without a
    // jump.
    lastMouseFrame_ = 0;
    return finger.pressedThisFrame ? math::Vec2{0, 0} : finger.delta;
  }
  math::Vec2 drag{0, 0};
  if (pointer.down || pointer.releasedThisFrame) {
    touching = true;
    // Only a position from the frame just before counts: one stored in frame 41 gives a drag in
    // 42, but not in 43.
    const bool continued =
        !pointer.pressedThisFrame && lastMouseFrame_ != 0 && lastMouseFrame_ + 1 == snapshot.frame;
    if (continued) drag = pointer.position - lastMouse_;
  }
  if (pointer.down) {
    lastMouse_ = pointer.position;
    lastMouseFrame_ = snapshot.frame;
  } else {
    lastMouseFrame_ = 0;
  }
  return drag;
}

void OrbitCamera::LateTick() {
  if (!target) {
    viewOf_.Reset();
    return;
  }
  if (!(viewOf_ == target)) TakeView();

  const engine::Time& time = engine().time();
  bool touching = false;
  float scroll = 0;
  const math::Vec2 drag = PointerDrag(touching, scroll) + pendingDrag_;
  pendingDrag_ = {0, 0};
  if (touching || drag != math::Vec2{0, 0}) lastDragTime_ = time.unscaledTime;

  const float dt = time.unscaledDeltaTime;
  yaw_ += drag.x * xSpeed;
  pitch_ += drag.y * ySpeed;
  if (time.unscaledTime - lastDragTime_ >= idleDelay) yaw_ += autoRotateSpeed * dt;
  pitch_ = ClampBetween(pitch_, yMinLimit, yMaxLimit);
  if (std::isfinite(scroll)) distance -= scroll * zoomSpeed;

  // With dt equal to damping, about 63% of the gap closes. Without damping the factor is 1, which
  // also avoids dividing by zero.
  const float follow = damping > 0 ? 1 - std::exp(-dt / damping) : 1;
  shownYaw_ += (yaw_ - shownYaw_) * follow;
  shownPitch_ += (pitch_ - shownPitch_) * follow;
  // Keep the angles small without changing the gap between them (a long spin never loses precision).
  if (std::abs(yaw_) > 720) {
    // For example, yaw 730 with shown 700 becomes 10 and -20: the gap stays 30, so the easing does
    // not jump.
    const float turns = 360 * std::trunc(yaw_ / 360);
    yaw_ -= turns;
    shownYaw_ -= turns;
  }
  Place();
}

}  // namespace widgets
