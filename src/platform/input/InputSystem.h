#pragma once
// Devices and scripts → one InputSnapshot per frame.
//
// A back end feeds device events between frames (the desktop window its keys, mouse and fingers; headless
// nothing), a scenario or the autoplay bot feeds a ScriptedInput, and the engine calls BeginFrame() once at
// the start of every frame. All sources are merged: a button is held when any source holds it, `move` is
// the sum of the sources clamped to [-1, 1] per axis, `look` their sum.
//
// Desktop rules (DesktopKeyMap holds the bindings):
// - Keys always act: WASD / arrows move (a diagonal has length 1), R reload, C crouch, Space jump, Shift
//   sprint, Q / E previous / next weapon, F flashlight, V melee, B fire mode, G grenade, Escape menu, Left
//   Ctrl fire.
// - While the pointer is captured (the shooter's mouse mode), mouse motion turns the view, the left button
//   fires, the right zooms and the wheel switches weapons.
// - While it is not captured and the touch controls are on, the left mouse button is one finger on the
//   touch controls (id kMouseTouchId), so the phone's controls can be played with a mouse.
// - The pointer state of the snapshot (used by the widgets) follows the mouse or the fingers either way.
//
// Not thread-safe: events and frames come from the main thread.
#include "platform/input/Button.h"
#include "platform/input/DesktopKeyMap.h"
#include "platform/input/InputSnapshot.h"
#include "platform/input/ScriptedInput.h"
#include "platform/input/TouchControls.h"
#include "platform/math/Math.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace input {

// The touch id under which an uncaptured mouse plays the touch controls.
inline constexpr int kMouseTouchId = -1;

enum class MouseButton { kLeft, kRight, kMiddle };

// How SetScripted() treats buttons already held by the previous script.
enum class ScriptedStart {
  kNewStep,   // a scenario step: every button and key it holds reads pressed in the next frame
  kContinue,  // a bot's frame-by-frame update: edges only where the held state changes
};

class InputSystem {
 public:
  InputSystem();

  // --- device events (back end) -----------------------------------------------------------------------
  // The screen size in pixels, for the touch controls' layout.
  void SetScreenSize(float width, float height);

  // Keys by the window library's name; a repeated down of a held key is ignored.
  void KeyDown(std::string_view name);
  void KeyUp(std::string_view name);

  void MouseMove(math::Vec2 position);  // absolute, pixels, origin top-left
  void MouseMotion(math::Vec2 delta);   // relative counts, y down; turns the view while captured
  // `toControls` false: the press is a widget's, and the left button plays no finger on the touch controls.
  void MouseButtonDown(MouseButton button, bool toControls = true);
  void MouseButtonUp(MouseButton button);
  void MouseWheel(float notches);  // positive away from the user

  // The shooter's mouse mode (the window grabs the mouse and hides the cursor).
  void SetPointerCaptured(bool captured);
  bool PointerCaptured() const { return captured_; }

  // Pixels, origin top-left. `toControls` false: the finger is a widget's; the touch controls never see it.
  void TouchDown(int id, math::Vec2 position, bool toControls = true);
  void TouchMove(int id, math::Vec2 position);
  void TouchUp(int id, math::Vec2 position);

  // Lets go of every key, mouse button and finger (focus lost); their releases show in the next frame.
  void ReleaseAll();

  // --- scripted input (headless runner, autoplay) -------------------------------------------------------
  // Holds `input` in every following frame until replaced or cleared; see ScriptedInput for the frames.
  void SetScripted(const ScriptedInput& input, ScriptedStart start = ScriptedStart::kNewStep);
  void ClearScripted();
  bool HasScripted() const { return scripted_.has_value(); }

  // --- controls -----------------------------------------------------------------------------------------
  TouchControls& Controls() { return touch_; }
  const TouchControls& Controls() const { return touch_; }
  // Off: fingers and the uncaptured mouse no longer play the touch controls (fingers held are lifted).
  void SetTouchControlsEnabled(bool enabled);
  bool TouchControlsEnabled() const { return touchEnabled_; }

  DesktopKeyMap& KeyMap() { return keyMap_; }

  // --- frames -------------------------------------------------------------------------------------------
  // Builds this frame's snapshot from everything fed since the previous call. The reference stays valid
  // for the system's lifetime; its contents change at the next BeginFrame() or Consume().
  const InputSnapshot& BeginFrame();
  const InputSnapshot& Current() const { return snapshot_; }

  // Takes a button away from everyone else: it reads not held, not pressed and not released in the current
  // snapshot, and keeps reading so (no release edge either) until every source has let it go or it is
  // pressed anew. A widget that took a tap calls it so the tap does not fire the gun too.
  void Consume(Button button);

 private:
  struct KeyRecord {
    std::string name;
    bool held = false;
    bool wentDown = false;
    bool wentUp = false;
  };
  struct DeviceButton {
    bool held = false;
    bool wentDown = false;
    bool wentUp = false;
  };
  struct TouchRecord {
    int id = 0;
    math::Vec2 position{0, 0};
    math::Vec2 reported{0, 0};  // position in the previous snapshot
    bool down = true;
    bool pressed = true;  // not yet reported down
  };

  KeyRecord* FindKey(std::string_view name);
  void BuildKeys(bool scriptStarts);
  void BuildButtons(const TouchControls::Frame& touch, bool scriptStarts);
  void BuildPointer();
  void MouseTouchUp();

  DesktopKeyMap keyMap_;
  TouchControls touch_;
  bool touchEnabled_ = true;
  bool captured_ = false;

  std::vector<KeyRecord> keys_;
  std::array<DeviceButton, 3> mouse_{};
  math::Vec2 mousePosition_{0, 0};
  math::Vec2 mouseMotion_{0, 0};
  float wheel_ = 0;
  bool mouseTouchDown_ = false;
  std::vector<TouchRecord> touches_;

  std::optional<ScriptedInput> scripted_;
  bool scriptStartPending_ = false;

  std::array<bool, kButtonCount> reportedHeld_{};
  std::array<bool, kButtonCount> consumed_{};
  std::vector<std::string> previousKeys_;
  InputSnapshot snapshot_;
};

}  // namespace input
