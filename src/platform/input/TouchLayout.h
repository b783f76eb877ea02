#pragma once
// Where the on-screen controls of the touch screen sit: plain data, so that the front end draws exactly
// the controls that TouchControls hit-tests.
//
// Units: positions and regions are fractions of the screen, x of its width and y of its height, origin
// top-left; radii are fractions of the screen height, so circles stay round on any aspect ratio. The
// defaults suit a landscape phone (16:9 to 20:9): the stick bottom-left, looking by dragging on the right
// half, the buttons around the right thumb.
#include "platform/input/Button.h"
#include "platform/math/Math.h"

#include <vector>

namespace input {

struct TouchLayout {
  struct Region {
    float x = 0, y = 0, width = 0, height = 0;
    // Half-open: [x, x + width) × [y, y + height), in fractions.
    bool Contains(math::Vec2 fraction) const {
      return fraction.x >= x && fraction.x < x + width && fraction.y >= y && fraction.y < y + height;
    }
  };

  struct Stick {
    math::Vec2 center{0.13f, 0.72f};
    float radius = 0.15f;    // full deflection at this distance from the origin
    float deadZone = 0.15f;  // fraction of the radius within which the stick reads 0
    // A finger that comes down here, and on no button, takes the stick until it is lifted.
    Region startArea{0.0f, 0.35f, 0.45f, 0.65f};
    // false: the stick's origin is `center`; true: the origin is where the finger came down.
    bool floating = false;
  };

  struct LookArea {
    // A finger that comes down here, and on no button, turns the view by its travel until it is lifted.
    Region area{0.5f, 0.0f, 0.5f, 1.0f};
    float scale = 1.0f;  // look counts per pixel of finger travel
  };

  struct ButtonSpot {
    Button button = Button::kFire;
    math::Vec2 center{0, 0};
    float radius = 0.05f;
    bool visible = true;     // a hidden button is neither drawn nor hit
    bool dragLooks = false;  // the finger holding it also turns the view (fire while aiming)
  };

  Stick stick;
  LookArea look;
  // Hit-tested in this order; the first button whose circle holds the finger takes it.
  std::vector<ButtonSpot> buttons = {
      {.button = Button::kFire, .center = {0.88f, 0.70f}, .radius = 0.09f, .dragLooks = true},
      // SCOPE and RELOAD up the right edge, clear of the gun's model in the lower middle of the view.
      {.button = Button::kZoom, .center = {0.93f, 0.27f}, .radius = 0.065f},
      {.button = Button::kReload, .center = {0.93f, 0.47f}, .radius = 0.055f},
      {.button = Button::kJump, .center = {0.94f, 0.90f}, .radius = 0.055f},
      {.button = Button::kCrouch, .center = {0.84f, 0.92f}, .radius = 0.05f},
      {.button = Button::kNextWeapon, .center = {0.80f, 0.09f}, .radius = 0.05f},
      // Hidden: the HUD's PAUSE is the one pause control on screen (the menu input, Escape, still works).
      {.button = Button::kMenu, .center = {0.95f, 0.08f}, .radius = 0.045f, .visible = false},
  };

  // The spot of a button, or null when the layout has none.
  ButtonSpot* Find(Button button);
  const ButtonSpot* Find(Button button) const;
};

}  // namespace input
