/*
 * Collects device events into records of what is held and what changed since the last frame, then
 * merges them with the touch controls and a script into one snapshot. BeginFrame() samples the
 * touch controls, builds keys, buttons, movement, look and pointer in turn, and only then clears
 * the change flags, so that the builders work from the same events. Fingers and the uncaptured
 * left mouse button may be passed on to the touch controls as well as being recorded here, so both
 * sides have to be released together.
 */
#include "platform/input/InputSystem.h"

#include <algorithm>

namespace input {
namespace {

bool ListHas(const std::vector<std::string>& keys, std::string_view name) {
  return std::any_of(keys.begin(), keys.end(), [&](const std::string& k) { return SameKey(k, name); });
}

void AddOnce(std::vector<std::string>& keys, std::string_view name) {
  if (!ListHas(keys, name)) keys.emplace_back(name);
}

std::size_t MouseIndex(MouseButton button) {
  return static_cast<std::size_t>(button);
}

}  // namespace

InputSystem::InputSystem() {
  keys_.reserve(16);
  touches_.reserve(10);
  previousKeys_.reserve(16);
  snapshot_.keysHeld.reserve(16);
  snapshot_.keysPressed.reserve(16);
  snapshot_.keysReleased.reserve(16);
  snapshot_.pointer.touches.reserve(10);
}

void InputSystem::SetScreenSize(float width, float height) {
  touch_.SetScreenSize(width, height);
}

InputSystem::KeyRecord* InputSystem::FindKey(std::string_view name) {
  for (KeyRecord& key : keys_) {
    if (SameKey(key.name, name)) return &key;
  }
  return nullptr;
}

// The first press creates the record, and BeginFrame() drops it once the key is up. Key repeat
// stops at the held check, so wentDown marks real presses only.
void InputSystem::KeyDown(std::string_view name) {
  if (name.empty()) return;
  KeyRecord* key = FindKey(name);
  if (key == nullptr) key = &keys_.emplace_back(KeyRecord{.name = std::string(name)});
  if (key->held) return;
  key->held = true;
  key->wentDown = true;
}

void InputSystem::KeyUp(std::string_view name) {
  KeyRecord* key = FindKey(name);
  if (key == nullptr || !key->held) return;
  key->held = false;
  key->wentUp = true;
}

void InputSystem::MouseMove(math::Vec2 position) {
  mousePosition_ = position;
  if (mouseTouchDown_) touch_.TouchMove(kMouseTouchId, position);
}

void InputSystem::MouseMotion(math::Vec2 delta) {
  mouseMotion_ += delta;
}

void InputSystem::MouseButtonDown(MouseButton button, bool toControls) {
  DeviceButton& state = mouse_[MouseIndex(button)];
  if (state.held) return;
  state.held = true;
  state.wentDown = true;
  if (button == MouseButton::kLeft && toControls && !captured_ && touchEnabled_ && !mouseTouchDown_) {
    mouseTouchDown_ = true;
    touch_.TouchDown(kMouseTouchId, mousePosition_);
  }
}

void InputSystem::MouseButtonUp(MouseButton button) {
  DeviceButton& state = mouse_[MouseIndex(button)];
  if (!state.held) return;
  state.held = false;
  state.wentUp = true;
  if (button == MouseButton::kLeft) MouseTouchUp();
}

// The flag makes this lift the mouse's finger at most once, whether the button or the capture ends
// it first.
void InputSystem::MouseTouchUp() {
  if (!mouseTouchDown_) return;
  mouseTouchDown_ = false;
  touch_.TouchUp(kMouseTouchId, mousePosition_);
}

void InputSystem::MouseWheel(float notches) {
  wheel_ += notches;
}

void InputSystem::SetPointerCaptured(bool captured) {
  captured_ = captured;
  // The finger the mouse was playing ends when the mouse becomes the shooter's mouse.
  if (captured) MouseTouchUp();
}

// A repeated down replaces the old record and moves the finger to the back of the oldest-first
// list. The record is kept even when the touch controls don't get the press, because the pointer
// state reports it.
void InputSystem::TouchDown(int id, math::Vec2 position, bool toControls) {
  std::erase_if(touches_, [id](const TouchRecord& t) { return t.id == id; });
  touches_.push_back(TouchRecord{.id = id, .position = position, .reported = position});
  if (touchEnabled_ && toControls) touch_.TouchDown(id, position);
}

void InputSystem::TouchMove(int id, math::Vec2 position) {
  for (TouchRecord& t : touches_) {
    if (t.id == id && t.down) t.position = position;
  }
  if (touchEnabled_) touch_.TouchMove(id, position);
}

// The record is only marked as lifted here; BuildPointer() reports the lift and then removes it.
void InputSystem::TouchUp(int id, math::Vec2 position) {
  for (TouchRecord& t : touches_) {
    if (t.id == id && t.down) {
      t.position = position;
      t.down = false;
    }
  }
  if (touchEnabled_) touch_.TouchUp(id, position);
}

void InputSystem::ReleaseAll() {
  for (KeyRecord& key : keys_) {
    if (key.held) {
      key.held = false;
      key.wentUp = true;
    }
  }
  for (DeviceButton& button : mouse_) {
    if (button.held) {
      button.held = false;
      button.wentUp = true;
    }
  }
  // The touch controls drop the mouse's finger in their own ReleaseAll() below, so only the flag
  // needs clearing.
  mouseTouchDown_ = false;
  for (TouchRecord& t : touches_)
    t.down = false;
  touch_.ReleaseAll();
}

void InputSystem::SetScripted(const ScriptedInput& input, ScriptedStart start) {
  scripted_ = input;
  // kContinue leaves a pending start alone: a step that is updated before its first frame still
  // gets its forced presses.
  if (start == ScriptedStart::kNewStep) scriptStartPending_ = true;
}

void InputSystem::ClearScripted() {
  scripted_.reset();
  scriptStartPending_ = false;
}

void InputSystem::SetTouchControlsEnabled(bool enabled) {
  if (touchEnabled_ == enabled) return;
  touchEnabled_ = enabled;
  // The raw finger records stay, so the pointer state goes on following fingers that still touch
  // the screen.
  if (!enabled) {
    mouseTouchDown_ = false;
    touch_.ReleaseAll();
  }
}

void InputSystem::Consume(Button button) {
  // Blanking the snapshot covers this frame only; the flag lets BuildButtons() keep the button
  // blank in later ones.
  consumed_[Index(button)] = true;
  snapshot_.Get(button) = ButtonState{};
}

void InputSystem::BuildKeys(bool scriptStarts) {
  // Last frame's held list becomes the base for the edges below; swapping lets both vectors reuse
  // their storage.
  std::swap(previousKeys_, snapshot_.keysHeld);
  snapshot_.keysHeld.clear();
  snapshot_.keysPressed.clear();
  snapshot_.keysReleased.clear();

  // A key that went down and up since the previous frame reads held in this one, so a reader of the held
  // state sees the tap too; its release shows in the next frame, as for any key let go.
  for (const KeyRecord& key : keys_) {
    if (key.held || key.wentDown) AddOnce(snapshot_.keysHeld, key.name);
    // A key let go and pressed again between two frames is in both held lists, so the comparison
    // below would miss this press.
    if (key.wentDown) AddOnce(snapshot_.keysPressed, key.name);
  }
  if (scripted_) {
    for (const std::string& key : scripted_->keys) {
      if (key.empty()) continue;
      AddOnce(snapshot_.keysHeld, key);
      if (scriptStarts) AddOnce(snapshot_.keysPressed, key);
    }
  }
  for (const std::string& key : snapshot_.keysHeld) {
    if (!ListHas(previousKeys_, key)) AddOnce(snapshot_.keysPressed, key);
  }
  for (const std::string& key : previousKeys_) {
    if (!ListHas(snapshot_.keysHeld, key)) AddOnce(snapshot_.keysReleased, key);
  }
}

// Three flags per button: held joins the sources, wentDown catches presses that may already be
// over, and forced makes a new script step read as pressed even if the button was held before.
void InputSystem::BuildButtons(const TouchControls::Frame& touch, bool scriptStarts) {
  std::array<bool, kButtonCount> held{};
  std::array<bool, kButtonCount> wentDown{};
  std::array<bool, kButtonCount> forced{};

  for (const KeyRecord& key : keys_) {
    if (std::optional<Button> button = keyMap_.ButtonFor(key.name)) {
      held[Index(*button)] = held[Index(*button)] || key.held;
      wentDown[Index(*button)] = wentDown[Index(*button)] || key.wentDown;
    }
  }
  // While not captured, the mouse serves as a pointer, so its buttons and wheel are not bound to
  // game buttons here.
  if (captured_) {
    const auto mouse = [&](MouseButton m, Button b) {
      held[Index(b)] = held[Index(b)] || mouse_[MouseIndex(m)].held;
      wentDown[Index(b)] = wentDown[Index(b)] || mouse_[MouseIndex(m)].wentDown;
    };
    mouse(MouseButton::kLeft, keyMap_.leftMouse);
    mouse(MouseButton::kRight, keyMap_.rightMouse);
    // Notches are summed over the frame: one up and one down cancel to 0 and press nothing, while
    // three up give a single press.
    if (wheel_ > 0) wentDown[Index(keyMap_.wheelUp)] = true;
    if (wheel_ < 0) wentDown[Index(keyMap_.wheelDown)] = true;
  }
  for (std::size_t i = 0; i < kButtonCount; ++i) {
    held[i] = held[i] || touch.held[i];
    wentDown[i] = wentDown[i] || touch.wentDown[i];
  }
  if (scripted_) {
    for (Button button : kAllButtons) {
      if (!scripted_->Get(button)) continue;
      held[Index(button)] = true;
      forced[Index(button)] = scriptStarts;
    }
  }

  // A press that went down and up between two frames (a click, a tap, a wheel notch) reads held for this
  // one frame: the trigger and every other reader of the held state see it, never only an edge.
  for (std::size_t i = 0; i < kButtonCount; ++i)
    held[i] = held[i] || wentDown[i];

  for (Button button : kAllButtons) {
    const std::size_t i = Index(button);
    ButtonState& state = snapshot_.Get(button);
    // A consumed button stays blank while it is merely held on. Letting go or a new press ends
    // that, and clearing reportedHeld_ then gives the right edges: no release for the button let
    // go, a normal press for the new one.
    if (consumed_[i]) {
      if (held[i] && !wentDown[i] && !forced[i]) {
        state = ButtonState{};
        continue;
      }
      consumed_[i] = false;
      reportedHeld_[i] = false;  // what the consumer left the others to see
    }
    const bool was = reportedHeld_[i];
    state.held = held[i];
    state.pressedThisFrame = (!was && held[i]) || forced[i];
    state.releasedThisFrame = was && !held[i];
    reportedHeld_[i] = held[i];
  }
}

void InputSystem::BuildPointer() {
  PointerState& p = snapshot_.pointer;
  p.touches.clear();
  // A finger that came down and lifted between two frames is reported once, with both flags set,
  // before it is dropped.
  for (const TouchRecord& t : touches_) {
    p.touches.push_back(Touch{.id = t.id,
                              .position = t.position,
                              .delta = t.position - t.reported,
                              .pressedThisFrame = t.pressed,
                              .releasedThisFrame = !t.down});
  }
  std::erase_if(touches_, [](const TouchRecord& t) { return !t.down; });
  // Must follow the report, since the next delta starts from here: a finger going from x 100 to
  // 130 and then 150 reports 30, then 20.
  for (TouchRecord& t : touches_) {
    t.pressed = false;
    t.reported = t.position;
  }

  const DeviceButton& left = mouse_[MouseIndex(MouseButton::kLeft)];
  if (!p.touches.empty()) {
    const Touch& first = p.touches.front();
    p.position = first.position;
    p.down = !first.releasedThisFrame;
    p.pressedThisFrame = first.pressedThisFrame;
    p.releasedThisFrame = first.releasedThisFrame;
  } else {
    p.position = mousePosition_;
    p.down = left.held;
    p.pressedThisFrame = left.wentDown;
    p.releasedThisFrame = left.wentUp;
  }
  p.scroll = wheel_;
}

const InputSnapshot& InputSystem::BeginFrame() {
  const bool scriptStarts = scripted_.has_value() && scriptStartPending_;
  // Cleared at once, so a step's presses are forced in one frame only.
  scriptStartPending_ = false;
  ++snapshot_.frame;

  // Sampling empties the touch controls' gathered look and presses, so it is done once and the
  // result shared.
  const TouchControls::Frame touch = touchEnabled_ ? touch_.Sample() : TouchControls::Frame{};

  BuildKeys(scriptStarts);
  BuildButtons(touch, scriptStarts);

  math::Vec2 keysMove{0, 0};
  for (const KeyRecord& key : keys_) {
    if (!key.held) continue;
    if (ListHas(keyMap_.forward, key.name)) keysMove.y += 1;
    if (ListHas(keyMap_.back, key.name)) keysMove.y -= 1;
    if (ListHas(keyMap_.right, key.name)) keysMove.x += 1;
    if (ListHas(keyMap_.left, key.name)) keysMove.x -= 1;
  }
  keysMove = glm::clamp(keysMove, -1.0f, 1.0f);
  // Keeps diagonals from being faster: forward and right give (1, 1), length 1.41, which becomes
  // about (0.71, 0.71).
  if (glm::length(keysMove) > 1) keysMove = glm::normalize(keysMove);
  math::Vec2 move = keysMove + touch.move;
  math::Vec2 look = touch.look;
  // Mouse counts have y down and look has y up, hence the sign. Motion fed while not captured is
  // discarded at the end of the frame.
  if (captured_) look += math::Vec2(mouseMotion_.x, -mouseMotion_.y);
  if (scripted_) {
    move += scripted_->move;
    look += scripted_->look;
  }
  // Sources can add up past the range: a key's 1 plus a stick's 0.5 gives 1.5, cut to 1. Look is a
  // distance and stays unclamped.
  snapshot_.move = glm::clamp(move, -1.0f, 1.0f);
  snapshot_.look = look;

  BuildPointer();

  // Everything fed since the previous frame has now been reported.
  std::erase_if(keys_, [](const KeyRecord& k) { return !k.held; });
  for (KeyRecord& key : keys_)
    key.wentDown = key.wentUp = false;
  for (DeviceButton& button : mouse_)
    button.wentDown = button.wentUp = false;
  mouseMotion_ = {0, 0};
  wheel_ = 0;
  return snapshot_;
}

}  // namespace input
