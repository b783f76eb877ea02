#pragma once
// The window's devices → input::InputModule (and from it the snapshot, the widgets' pointer dispatch and
// the immediate-mode GUI). Nothing here reads game state except to decide on the pointer capture.
//
// - Keys go by SDL's key names ("W", "Space", "Left Shift", "Escape", "Return"); repeats are dropped.
//   Typed text goes to InputModule::TextInput.
// - Mouse positions and fingers are converted to drawable pixels (HiDPI windows have more pixels than
//   window points), origin top-left.
// - Pointer capture (the shooter's mouse: hidden cursor, relative motion turns the view, the buttons fire
//   and zoom): a left click on the 3D view captures the mouse when it lands on no widget, no
//   immediate-mode GUI button and no on-screen touch control, a camera is drawing and the game is not
//   paused; that click only captures. Escape, a pause (time scale 0) and losing the focus release it.
//   Uncaptured, the mouse is a pointer for the widgets and plays the touch controls (InputSystem).
// - Touch events (SDL fingers) are fingers of the touch controls and pointers of the widgets; SDL's own
//   translation between mouse and touch is switched off (SetHints) so nothing arrives twice.
#include <SDL.h>

#include <array>
#include <cstdint>

#include "app/desktop/UiRenderer.h"
#include "platform/math/Math.h"

namespace engine {
class Engine;
}

namespace desktop {

class SdlInput {
 public:
  // Call before SDL_Init: no synthesized mouse events from touches or touches from the mouse.
  static void SetHints();

  SdlInput(SDL_Window* window, engine::Engine& engine);

  // Takes one event; returns false for a request to quit.
  bool Handle(const SDL_Event& event);
  // Once a frame, before the frame's events: releases the capture and turns the touch controls off while
  // the shooter's controls do not apply (see Live()).
  void BeforeFrame();

  void SetCaptured(bool captured);
  bool captured() const { return captured_; }

  // The shooter's controls apply: a camera, time running, the player's controls on.
  bool Live() const;
  // A widget or an immediate-mode GUI control is under `point`: a press there is the widget's alone.
  bool OverWidget(math::Vec2 point) const;
  // The mouse for hover looks (unknown while captured).
  UiRenderer::Pointer pointer() const { return {mouseSeen_ && !captured_, mouse_}; }

 private:
  math::Vec2 ToPixels(float windowX, float windowY) const;
  bool ShouldCapture(math::Vec2 point) const;
  int FingerSlot(SDL_FingerID id, bool create);

  SDL_Window* window_;
  engine::Engine& engine_;
  bool captured_ = false;
  bool mouseSeen_ = false;
  math::Vec2 mouse_{0, 0};
  struct Finger {
    SDL_FingerID sdl = 0;
    bool used = false;
  };
  std::array<Finger, 10> fingers_{};
};

}  // namespace desktop
