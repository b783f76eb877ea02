/*
 * Turns fingers into stick movement, view turning and button states. TouchDown() gives a finger
 * its role, which later moves and queries follow until the finger lifts or its button goes away.
 * Look travel and new presses pile up between frames until Sample() reports and clears them, while
 * the stick and the held buttons are read from the fingers present at that moment.
 */
#include "platform/input/TouchControls.h"

#include <algorithm>

namespace input {

TouchControls::TouchControls(TouchLayout layout) : layout_(std::move(layout)) {
  fingers_.reserve(10);
}

void TouchControls::SetLayout(TouchLayout layout) {
  layout_ = std::move(layout);
  // A finger whose button is gone or hidden loses its role, so the button can't stay held; the
  // finger itself stays listed, idle, until it lifts.
  for (Finger& finger : fingers_) {
    if (finger.role != Role::kButton) continue;
    const TouchLayout::ButtonSpot* spot = layout_.Find(finger.button);
    if (spot == nullptr || !spot->visible) finger.role = Role::kNone;
  }
}

void TouchControls::SetButtonVisible(Button button, bool visible) {
  TouchLayout::ButtonSpot* spot = layout_.Find(button);
  if (spot == nullptr) return;
  spot->visible = visible;
  if (visible) return;
  for (Finger& finger : fingers_) {
    if (finger.role == Role::kButton && finger.button == button) finger.role = Role::kNone;
  }
}

void TouchControls::SetScreenSize(float width, float height) {
  // An empty size is ignored and the last good one kept, because TouchDown() divides by it.
  if (width > 0 && height > 0) {
    width_ = width;
    height_ = height;
  }
}

TouchControls::Finger* TouchControls::FindFinger(int id) {
  for (Finger& finger : fingers_) {
    if (finger.id == id) return &finger;
  }
  return nullptr;
}

const TouchControls::Finger* TouchControls::StickFinger() const {
  for (const Finger& finger : fingers_) {
    if (finger.role == Role::kStick) return &finger;
  }
  return nullptr;
}

bool TouchControls::LooksWhileHeld(const Finger& finger) const {
  if (finger.role == Role::kLook) return true;
  if (finger.role != Role::kButton) return false;
  const TouchLayout::ButtonSpot* spot = layout_.Find(finger.button);
  return spot != nullptr && spot->dragLooks;
}

void TouchControls::TouchDown(int id, math::Vec2 position) {
  // A repeated down for a finger we hold (a lost up event) starts it afresh.
  std::erase_if(fingers_, [id](const Finger& f) { return f.id == id; });
  Finger finger{.id = id, .position = position, .origin = position};
  const math::Vec2 fraction{position.x / width_, position.y / height_};

  // Roles are tried in order: button, stick, look. Where buttons overlap, the first in the layout
  // wins, and a second finger in the stick's area can only become a look finger.
  for (const TouchLayout::ButtonSpot& spot : layout_.buttons) {
    if (!spot.visible) continue;
    const float radius = RadiusToPixels(spot.radius);
    if (glm::length(position - ToPixels(spot.center)) <= radius) {
      finger.role = Role::kButton;
      finger.button = spot.button;
      // Kept apart from the finger, so a tap that lifts before the next Sample() still counts as a
      // press.
      wentDown_[Index(spot.button)] = true;
      break;
    }
  }
  if (finger.role == Role::kNone && layout_.stick.startArea.Contains(fraction) && StickFinger() == nullptr) {
    finger.role = Role::kStick;
    // A fixed stick measures from its centre, so an off-centre touch deflects it at once; a
    // floating one starts at zero under the finger.
    if (!layout_.stick.floating) finger.origin = ToPixels(layout_.stick.center);
  }
  if (finger.role == Role::kNone && layout_.look.area.Contains(fraction)) finger.role = Role::kLook;
  fingers_.push_back(finger);
}

void TouchControls::TouchMove(int id, math::Vec2 position) {
  Finger* finger = FindFinger(id);
  if (finger == nullptr) return;
  if (LooksWhileHeld(*finger)) {
    const math::Vec2 d = position - finger->position;
    // Screen y runs down and look y up: a drag from y 300 to 280 adds 20 times the scale.
    lookAccum_ += math::Vec2(d.x, -d.y) * layout_.look.scale;
  }
  finger->position = position;
}

void TouchControls::TouchUp(int id, math::Vec2 position) {
  // Counts the last stretch of travel before the finger is forgotten.
  TouchMove(id, position);
  std::erase_if(fingers_, [id](const Finger& f) { return f.id == id; });
}

void TouchControls::ReleaseAll() {
  fingers_.clear();
  lookAccum_ = {0, 0};
}

math::Vec2 TouchControls::StickDeflection() const {
  const Finger* finger = StickFinger();
  if (finger == nullptr) return {0, 0};
  const float radius = RadiusToPixels(layout_.stick.radius);
  if (radius <= 0) return {0, 0};
  math::Vec2 d = (finger->position - finger->origin) / radius;
  const float length = glm::length(d);
  // Past the radius only the direction counts: with radius 100, a drag of (300, 400) gives (3, 4),
  // cut to (0.6, 0.8).
  if (length > 1) d /= length;
  return d;
}

std::optional<math::Vec2> TouchControls::StickOrigin() const {
  const Finger* finger = StickFinger();
  if (finger == nullptr) return std::nullopt;
  return finger->origin;
}

bool TouchControls::Held(Button button) const {
  return std::any_of(fingers_.begin(), fingers_.end(),
                     [&](const Finger& f) { return f.role == Role::kButton && f.button == button; });
}

TouchControls::Frame TouchControls::Sample() {
  Frame frame;
  const math::Vec2 d = StickDeflection();
  const float length = glm::length(d);
  // The cap of 0.99 keeps the divisor below above zero. With a dead zone of 0.2, a deflection of
  // 0.6 reads 0.4 / 0.8 = 0.5.
  const float deadZone = std::clamp(layout_.stick.deadZone, 0.0f, 0.99f);
  if (length > deadZone) {
    // Rescaled so that the edge of the dead zone reads 0 and full deflection 1, with no jump.
    const float magnitude = std::min(1.0f, (length - deadZone) / (1.0f - deadZone));
    const math::Vec2 direction = d / length;
    frame.move = math::Vec2(direction.x, -direction.y) * magnitude;
  }
  frame.look = lookAccum_;
  lookAccum_ = {0, 0};
  for (const Finger& finger : fingers_) {
    if (finger.role == Role::kButton) frame.held[Index(finger.button)] = true;
  }
  frame.wentDown = wentDown_;
  wentDown_ = {};
  return frame;
}

}  // namespace input
