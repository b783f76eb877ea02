#pragma once
// The 2D layers over the 3D view, drawn into an ImGui draw list (pixels, origin top-left, y down), in this
// order: the sniper scope, the canvases' widgets, the immediate-mode GUI's last pass, the on-screen touch
// controls.
//
// Widgets are drawn from their state only (nothing here changes a widget):
// - Image: its colour, filled per fillMethod / fillOrigin / fillClockwise. `sprite` names a shape drawn
//   in code (the game ships no pictures): "" or "Rect" a rectangle; "Rounded", "Panel", "Button",
//   "Background" or "UISprite" a rounded rectangle; "Circle", "Knob" or "Dot" the inscribed ellipse;
//   "Ring" its outline; "Crosshair" four bars around a gap; "HitMarker" four diagonal bars; "Check" or
//   "Checkmark" a check mark. Another name draws a rectangle (logged once per name).
// - A selectable tints the Image on its own object: pressed (a pointer holds it) 0.7, hovered by the mouse
//   0.95, not interactable 0.78 at half opacity. A button without an Image gets a plain rounded face in
//   those tints; a toggle a check box at its left; a slider a track, a fill and a handle along its
//   direction; an input field without an Image a white box, outlined while it has the keyboard focus.
// - Text: its font size times the canvas's scale factor, wrapped to its rectangle's width, placed by its
//   alignment; it may overflow the rectangle's height.
// - MinimapView: a dark disc in the largest circle of its rectangle, its blips (dot, square, or an arrow
//   turned by the marked object's heading) and the player's arrow at the centre.
// The scope: when shown, everything outside a circle of 46% of the screen's smaller side is black, with a
// duplex reticle (thick outer bars, thin centre cross, a red centre dot).
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/desktop/Fonts.h"
#include "platform/gui/Alignment.h"
#include "platform/gui/Rect.h"
#include "platform/math/Math.h"

struct ImDrawList;

namespace engine {
class Engine;
}
namespace gui {
class Gui;
}
namespace input {
class TouchControls;
}
namespace ui {
class Image;
}
namespace widgets {
class MinimapView;
}

namespace desktop {

class UiRenderer {
 public:
  explicit UiRenderer(const Fonts& fonts) : fonts_(fonts) {}

  // Where the mouse is (for hover looks); `known` false while the mouse is captured or never seen.
  struct Pointer {
    bool known = false;
    math::Vec2 position{0, 0};
  };

  void DrawScope(ImDrawList& list, float width, float height);
  void DrawCanvases(ImDrawList& list, engine::Engine& engine, const Pointer& pointer);
  void DrawGui(ImDrawList& list, const gui::Gui& gui);
  void DrawTouchControls(ImDrawList& list, const input::TouchControls& controls);

  // Text of `pixels` in `rect`, placed by `alignment`, wrapped at the rectangle's width when `wrap`.
  // `text` as one line of at most `width` pixels: whole, or cut with an ellipsis (kept in ellipsized_).
  std::string_view Ellipsized(std::string_view text, float pixels, float width, std::string_view font = {});
  void DrawText(ImDrawList& list, std::string_view text, std::string_view font, float pixels,
                const math::Color& color, const gui::Rect& rect, gui::Alignment alignment, bool wrap);

 private:
  struct Line {
    const char* begin;
    const char* end;
    float width;
  };
  void DrawMinimap(ImDrawList& list, const widgets::MinimapView& view, const gui::Rect& rect);
  void DrawImage(ImDrawList& list, const ui::Image& image, const gui::Rect& rect, float tint, float alpha);
  void DrawShape(ImDrawList& list, std::string_view sprite, const gui::Rect& rect, unsigned color);
  void FillFan(ImDrawList& list, unsigned color);

  const Fonts& fonts_;
  std::vector<math::Vec2> fan_;
  std::vector<Line> lines_;
  std::string ellipsized_;
  std::set<std::string, std::less<>> unknownSprites_;
};

}  // namespace desktop
