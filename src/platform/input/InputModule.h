#pragma once
// The engine's input service: devices, scripts and the touch controls → one InputSnapshot per frame.
//
// The back end (the desktop window) feeds device events through this module between frames, never through
// system() directly: the module forwards them to the InputSystem and also keeps the pointer events and the
// typed text in arrival order, which the widgets (ui::UiModule) and the immediate-mode GUI
// (gui::GuiModule) need and a snapshot cannot hold (a tap shorter than a frame, two fingers at once).
//
// In the frame's input phase (OnInput, first in the frame) the module builds the snapshot and moves what
// was fed since the previous frame into pointerEvents() and typedText(); both stay as they are for the
// whole frame and are replaced in the next one. Modules that read them in their own OnInput must be
// created after this one (ask for it in their constructor: modules' hooks run in creation order).
//
// Headless, a scenario or the autoplay bot feeds a ScriptedInput with SetScripted(); Tap() stands for a
// finger that comes down and lifts at one point between two frames.
//
// The player's controls are switched off while an end screen covers a level that runs on behind it (the
// game says so with SetPlayerControls): the player's input component then reads no controls, and the
// window releases the mouse and hides the touch controls, so that the screen's buttons can be pressed.
// A press that lands on a widget is the widget's: the back end feeds it with `toControls` false, and the
// touch controls under the widget never see it.
#include "platform/engine/Engine.h"
#include "platform/engine/Module.h"
#include "platform/input/InputSystem.h"
#include "platform/input/PointerEvent.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace input {

class InputModule : public engine::Module {
 public:
  explicit InputModule(engine::Engine& engine);

  // --- device feed (back end, between frames) ------------------------------------------------------------
  void KeyDown(std::string_view name) { system_.KeyDown(name); }
  void KeyUp(std::string_view name) { system_.KeyUp(name); }
  // Text the keyboard produced (UTF-8), for the focused input field; separate from the key events.
  void TextInput(std::string_view utf8);
  void MouseMove(math::Vec2 position);
  void MouseMotion(math::Vec2 delta) { system_.MouseMotion(delta); }
  void MouseButtonDown(MouseButton button, bool toControls = true);
  void MouseButtonUp(MouseButton button);
  void MouseWheel(float notches) { system_.MouseWheel(notches); }
  void TouchDown(int id, math::Vec2 position, bool toControls = true);
  void TouchMove(int id, math::Vec2 position);
  void TouchUp(int id, math::Vec2 position);
  // While captured, the mouse is the shooter's mouse: its button and motion reach no widget (a press
  // it held is cancelled).
  void SetPointerCaptured(bool captured);
  // Focus lost: every key, button and finger is let go; pointer presses are cancelled, not released.
  void ReleaseAll();

  // --- scripted feed (headless runner, autoplay, tests) ---------------------------------------------------
  void SetScripted(const ScriptedInput& input, ScriptedStart start = ScriptedStart::kNewStep) {
    system_.SetScripted(input, start);
  }
  void ClearScripted() { system_.ClearScripted(); }
  // A finger down and up at `position` before the next frame (a tap, as a player's finger gives it).
  void Tap(math::Vec2 position, int id = 0);

  // --- the player's controls (on unless the game switches them off) ----------------------------------------
  void SetPlayerControls(bool on) { playerControls_ = on; }
  bool PlayerControls() const { return playerControls_; }

  // --- state ---------------------------------------------------------------------------------------------
  // The controls, the key map and the touch layout live in the system; feed events through the module.
  InputSystem& system() { return system_; }
  TouchControls& touchControls() { return system_.Controls(); }
  // This frame's snapshot (built in the input phase; a default snapshot before the first frame).
  const InputSnapshot& snapshot() const { return system_.Current(); }
  // The pointer events fed before this frame, in arrival order; consecutive moves of one pointer are
  // merged into the last of them.
  std::span<const PointerEvent> pointerEvents() const { return frameEvents_; }
  // The text typed before this frame (UTF-8).
  std::string_view typedText() const { return frameText_; }

  void OnInput() override;

 private:
  void Push(PointerEvent::Kind kind, int id, math::Vec2 position);
  void CancelAll();

  engine::Engine& engine_;
  InputSystem system_;
  bool playerControls_ = true;
  int screenWidth_ = 0;
  int screenHeight_ = 0;

  std::vector<PointerEvent> pendingEvents_;
  std::vector<PointerEvent> frameEvents_;
  std::string pendingText_;
  std::string frameText_;

  // Pointers down as the widgets see them (the mouse only while not captured).
  std::vector<int> down_;
  bool primaryDown_ = false;
  int primaryId_ = 0;
  math::Vec2 mousePosition_{0, 0};
  bool mouseDown_ = false;  // the left button, as a widget pointer
};

}  // namespace input
