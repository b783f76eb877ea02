/*
 * Turns SDL events into calls on the input module and decides whether the mouse is a free pointer
 * for widgets or captured for the 3D view. Handle() takes one event at a time and converts
 * positions to drawable pixels; BeforeFrame() checks again whether the view still takes player
 * input, and gives the mouse back when it does not. The captured flag ties the two together: it
 * selects relative or absolute mouse motion and switches the touch controls off.
 */
#include "app/desktop/SdlInput.h"

#include "platform/engine/Engine.h"
#include "platform/gui/GuiModule.h"
#include "platform/input/InputModule.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderModule.h"
#include "platform/ui/UiModule.h"

namespace desktop {

// Without these hints SDL mirrors touches as mouse events and the reverse, so one tap would arrive
// both as a finger and as a click.
void SdlInput::SetHints() {
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
}

SdlInput::SdlInput(SDL_Window* window, engine::Engine& engine) : window_(window), engine_(engine) {}

// SDL reports the mouse in window units, which differ from pixels on a high-DPI display: in a
// window 800 units wide with a 1600-pixel drawable, x = 100 becomes 200. The floor of 1 keeps a
// zero window size from dividing.
math::Vec2 SdlInput::ToPixels(float windowX, float windowY) const {
  int ww = 1, wh = 1, dw = 1, dh = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GL_GetDrawableSize(window_, &dw, &dh);
  return {windowX * static_cast<float>(dw) / static_cast<float>(std::max(ww, 1)),
          windowY * static_cast<float>(dh) / static_cast<float>(std::max(wh, 1))};
}

// Takes drawable pixels. Either UI module may be absent, and then it covers nothing.
bool SdlInput::OverWidget(math::Vec2 point) const {
  if (const auto* ui = engine_.Find<ui::UiModule>(); ui && ui->HitTest(point).object) return true;
  if (const auto* gui = engine_.Find<gui::GuiModule>(); gui && gui->CoversPoint(point)) return true;
  return false;
}

bool SdlInput::Live() const {
  const auto* render = engine_.Find<render::RenderModule>();
  return render && !render->cameras().empty() && engine_.time().timeScale > 0 &&
         engine_.Get<input::InputModule>().PlayerControls();
}

// Decides whether a left click at `point`, in drawable pixels, takes the mouse. While touch
// controls are on, a click on a visible button or in the stick's start area is left to them.
bool SdlInput::ShouldCapture(math::Vec2 point) const {
  if (!Live() || OverWidget(point)) return false;
  auto& input = engine_.Get<input::InputModule>();
  if (input.system().TouchControlsEnabled()) {
    const input::TouchControls& controls = input.touchControls();
    const input::TouchLayout& layout = controls.Layout();
    for (const auto& spot : layout.buttons) {
      if (!spot.visible) continue;
      if (glm::length(point - controls.ToPixels(spot.center)) < controls.RadiusToPixels(spot.radius))
        return false;
    }
    // The start area is tested in fractions of the screen: on a screen 1000 pixels wide, x = 250
    // is tested as 0.25.
    const float w = static_cast<float>(std::max(engine_.screenWidth(), 1));
    const float h = static_cast<float>(std::max(engine_.screenHeight(), 1));
    if (layout.stick.startArea.Contains({point.x / w, point.y / h})) return false;
  }
  return true;
}

// Every capture change goes through here, which keeps SDL's relative mode, the input module and
// captured_ in step. Asking for the current state does nothing, so callers need not check first.
void SdlInput::SetCaptured(bool captured) {
  if (captured == captured_) return;
  captured_ = captured;
  SDL_SetRelativeMouseMode(captured ? SDL_TRUE : SDL_FALSE);
  engine_.Get<input::InputModule>().SetPointerCaptured(captured);
}

void SdlInput::BeforeFrame() {
  // The shooter's mouse and touch controls belong over a running 3D view: a title or menu screen without a
  // camera is all widgets, and a paused game or an end screen (time stopped, or the player's controls
  // switched off behind the time-over screen) shows its own buttons; a captured mouse or a stick and a
  // fire button over those would hide them and swallow their presses.
  const bool live = Live();
  // This only ever releases; capturing again takes a new click in Handle().
  if (captured_ && !live) SetCaptured(false);
  // While the mouse is captured the controls are not drawn, so no finger may press them unseen either.
  engine_.Get<input::InputModule>().system().SetTouchControlsEnabled(live && !captured_);
}

// Maps SDL's arbitrary finger ids to small slot numbers that stay fixed while the finger is down.
// If slots 0 and 1 are held and 0 lifts, the next finger gets 0 and the other stays 1. Returns -1
// for an unknown finger unless `create` is set.
int SdlInput::FingerSlot(SDL_FingerID id, bool create) {
  for (std::size_t i = 0; i < fingers_.size(); ++i)
    if (fingers_[i].used && fingers_[i].sdl == id) return static_cast<int>(i);
  if (!create) return -1;
  for (std::size_t i = 0; i < fingers_.size(); ++i)
    if (!fingers_[i].used) {
      fingers_[i] = {id, true};
      return static_cast<int>(i);
    }
  return -1;  // more fingers than anyone has: ignored
}

// Returns false only for SDL_QUIT, which tells the caller to stop.
bool SdlInput::Handle(const SDL_Event& event) {
  auto& input = engine_.Get<input::InputModule>();
  switch (event.type) {
    case SDL_QUIT:
      return false;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        input.ReleaseAll();
        SetCaptured(false);
      }
      break;
    case SDL_KEYDOWN: {
      // Auto-repeat is dropped, so holding a key gives a single KeyDown.
      if (event.key.repeat) break;
      const char* name = SDL_GetKeyName(event.key.keysym.sym);
      // Escape frees the mouse and is still passed on as an ordinary key.
      if (event.key.keysym.sym == SDLK_ESCAPE) SetCaptured(false);
      if (name && *name) input.KeyDown(name);
      break;
    }
    case SDL_KEYUP: {
      const char* name = SDL_GetKeyName(event.key.keysym.sym);
      if (name && *name) input.KeyUp(name);
      break;
    }
    case SDL_TEXTINPUT:
      input.TextInput(event.text.text);
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) break;
      // Relative motion is passed on unscaled, and mouse_ keeps the last free position until the
      // mouse is released.
      if (captured_) {
        input.MouseMotion({static_cast<float>(event.motion.xrel), static_cast<float>(event.motion.yrel)});
      } else {
        mouse_ = ToPixels(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
        mouseSeen_ = true;
        input.MouseMove(mouse_);
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (event.button.which == SDL_TOUCH_MOUSEID) break;
      const bool down = event.type == SDL_MOUSEBUTTONDOWN;
      input::MouseButton button = input::MouseButton::kLeft;
      if (event.button.button == SDL_BUTTON_RIGHT)
        button = input::MouseButton::kRight;
      else if (event.button.button == SDL_BUTTON_MIDDLE)
        button = input::MouseButton::kMiddle;
      else if (event.button.button != SDL_BUTTON_LEFT)
        break;
      if (!captured_) {
        mouse_ = ToPixels(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
        mouseSeen_ = true;
        // The pointer is moved before the button is reported, so the press or release lands where
        // the event happened.
        input.MouseMove(mouse_);
        if (down && button == input::MouseButton::kLeft && ShouldCapture(mouse_)) {
          SetCaptured(true);
          break;  // the capturing click does not fire
        }
      }
      if (down)
        input.MouseButtonDown(button, captured_ || !OverWidget(mouse_));
      else
        input.MouseButtonUp(button);
      break;
    }
    case SDL_MOUSEWHEEL: {
      if (event.wheel.which == SDL_TOUCH_MOUSEID) break;
      float notches = static_cast<float>(event.wheel.y);
      // A flipped wheel reports the opposite sign, so -1 becomes 1 here.
      if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
      if (notches != 0) input.MouseWheel(notches);
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      int dw = 1, dh = 1;
      SDL_GL_GetDrawableSize(window_, &dw, &dh);
      // Finger positions are already fractions of the window, so they scale straight to the
      // drawable: 0.5 of 1920 pixels is 960.
      const math::Vec2 at{event.tfinger.x * static_cast<float>(dw), event.tfinger.y * static_cast<float>(dh)};
      // Only a touch down may claim a slot; motion or release of a finger without one is ignored.
      const int slot = FingerSlot(event.tfinger.fingerId, event.type == SDL_FINGERDOWN);
      if (slot < 0) break;
      if (event.type == SDL_FINGERDOWN) {
        input.TouchDown(slot, at, !OverWidget(at));
      } else if (event.type == SDL_FINGERMOTION) {
        input.TouchMove(slot, at);
      } else {
        input.TouchUp(slot, at);
        // The slot is freed only after TouchUp has used its number.
        fingers_[static_cast<std::size_t>(slot)].used = false;
      }
      break;
    }
    default:
      break;
  }
  return true;
}

}  // namespace desktop
