/*
 * Turns mouse and touch calls into one stream of pointer events while passing the same calls on to
 * system_. Push() filters the stream, tracks which ids are down and marks the primary one. Events
 * and text collect in pending buffers until OnInput() swaps them in as the frame's own.
 */
#include "platform/input/InputModule.h"

#include <algorithm>

namespace input {

InputModule::InputModule(engine::Engine& engine) : engine_(engine) {
  pendingEvents_.reserve(32);
  frameEvents_.reserve(32);
  pendingText_.reserve(32);
  frameText_.reserve(32);
  down_.reserve(10);
}

void InputModule::Push(PointerEvent::Kind kind, int id, math::Vec2 position) {
  const bool isDown = std::find(down_.begin(), down_.end(), id) != down_.end();
  bool primary = false;
  switch (kind) {
    case PointerEvent::Kind::kDown:
      if (isDown) return;
      down_.push_back(id);
      if (!primaryDown_) {
        primaryDown_ = true;
        primaryId_ = id;
      }
      // With finger 1 down, finger 2 is not primary. If finger 1 lifts, finger 2 still isn't
      // promoted; the next id to go down becomes primary.
      primary = primaryId_ == id;
      break;
    case PointerEvent::Kind::kMove:
      // Hovering counts for the mouse only; a finger exists only while it is down.
      if (!isDown && id != kMouseTouchId) return;
      primary = primaryDown_ ? primaryId_ == id : id == kMouseTouchId;
      // Consecutive moves of one pointer merge into the latest position. Only the last event is
      // checked, so a move never slips past a press or release: down, move, move, up becomes down,
      // move, up.
      if (!pendingEvents_.empty()) {
        PointerEvent& last = pendingEvents_.back();
        if (last.kind == PointerEvent::Kind::kMove && last.id == id) {
          last.position = position;
          last.primary = primary;
          return;
        }
      }
      break;
    case PointerEvent::Kind::kUp:
    case PointerEvent::Kind::kCancel:
      if (!isDown) return;
      std::erase(down_, id);
      primary = primaryDown_ && primaryId_ == id;
      if (primary) primaryDown_ = false;
      break;
  }
  pendingEvents_.push_back(PointerEvent{.kind = kind, .id = id, .position = position, .primary = primary});
}

void InputModule::TextInput(std::string_view utf8) {
  pendingText_.append(utf8);
}

void InputModule::MouseMove(math::Vec2 position) {
  system_.MouseMove(position);
  mousePosition_ = position;
  if (!system_.PointerCaptured()) Push(PointerEvent::Kind::kMove, kMouseTouchId, position);
}

void InputModule::MouseButtonDown(MouseButton button, bool toControls) {
  system_.MouseButtonDown(button, toControls);
  // A press made while captured leaves mouseDown_ false, so its release sends no pointer event
  // either.
  if (button != MouseButton::kLeft || system_.PointerCaptured() || mouseDown_) return;
  mouseDown_ = true;
  Push(PointerEvent::Kind::kDown, kMouseTouchId, mousePosition_);
}

void InputModule::MouseButtonUp(MouseButton button) {
  system_.MouseButtonUp(button);
  if (button != MouseButton::kLeft || !mouseDown_) return;
  mouseDown_ = false;
  Push(PointerEvent::Kind::kUp, kMouseTouchId, mousePosition_);
}

void InputModule::TouchDown(int id, math::Vec2 position, bool toControls) {
  system_.TouchDown(id, position, toControls);
  Push(PointerEvent::Kind::kDown, id, position);
}

void InputModule::TouchMove(int id, math::Vec2 position) {
  system_.TouchMove(id, position);
  Push(PointerEvent::Kind::kMove, id, position);
}

void InputModule::TouchUp(int id, math::Vec2 position) {
  system_.TouchUp(id, position);
  Push(PointerEvent::Kind::kUp, id, position);
}

void InputModule::SetPointerCaptured(bool captured) {
  system_.SetPointerCaptured(captured);
  // Capture ends an open mouse press with a cancel; the later button release then finds mouseDown_
  // false and adds nothing.
  if (captured && mouseDown_) {
    mouseDown_ = false;
    Push(PointerEvent::Kind::kCancel, kMouseTouchId, mousePosition_);
  }
}

void InputModule::CancelAll() {
  mouseDown_ = false;
  // Ends because Push() removes the cancelled id from down_. Finger positions aren't kept here, so
  // their cancels carry (0, 0).
  while (!down_.empty()) {
    const int id = down_.back();
    Push(PointerEvent::Kind::kCancel, id, id == kMouseTouchId ? mousePosition_ : math::Vec2{0, 0});
  }
}

void InputModule::ReleaseAll() {
  system_.ReleaseAll();
  CancelAll();
}

// Both events land in the same pending batch. If the id is already down, the second down is
// dropped but the up still ends the touch.
void InputModule::Tap(math::Vec2 position, int id) {
  TouchDown(id, position);
  TouchUp(id, position);
}

void InputModule::OnInput() {
  // Passes the size on only when it changed, and before BeginFrame() so that the new frame starts
  // with it.
  if (engine_.screenWidth() != screenWidth_ || engine_.screenHeight() != screenHeight_) {
    screenWidth_ = engine_.screenWidth();
    screenHeight_ = engine_.screenHeight();
    system_.SetScreenSize(static_cast<float>(screenWidth_), static_cast<float>(screenHeight_));
  }
  system_.BeginFrame();
  // Swapping keeps both buffers' storage. The frame's events then stay unchanged until the next
  // OnInput(), while new ones collect in the pending buffer.
  std::swap(frameEvents_, pendingEvents_);
  pendingEvents_.clear();
  std::swap(frameText_, pendingText_);
  pendingText_.clear();
}

}  // namespace input
