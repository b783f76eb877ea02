#pragma once
// Where an object of a canvas sits: a rectangle anchored in fractions of its parent's rectangle.
//
// Coordinates are screen pixels, origin top-left, y down (as the pointer and the immediate-mode GUI use).
// Within the parent rectangle P:
//   left   = P.x + anchorMin.x * P.width  + offsetMin.x * scale
//   top    = P.y + anchorMin.y * P.height + offsetMin.y * scale
//   right  = P.x + anchorMax.x * P.width  + offsetMax.x * scale
//   bottom = P.y + anchorMax.y * P.height + offsetMax.y * scale
// where scale is the canvas's ScaleFactor(). Equal anchors pin a fixed-size box to a point of the parent
// (anchors [0.5, 0.5], offsets [-100, -20] and [100, 20]: a 200×40 box at the centre); anchors [0, 0] and
// [1, 1] stretch with it. A rectangle whose right or bottom lies before its left or top is empty there.
//
// An object without a RectLayout fills its parent's rectangle; the canvas object itself is the screen.
#include <optional>

#include "platform/engine/Registry.h"
#include "platform/gui/Rect.h"

namespace ui {

class RectLayout : public engine::Component {
 public:
  math::Vec2 anchorMin{0, 0};
  math::Vec2 anchorMax{1, 1};
  math::Vec2 offsetMin{0, 0};
  math::Vec2 offsetMax{0, 0};

  // This layout's rectangle inside `parent`, offsets multiplied by `scale`.
  gui::Rect Resolve(const gui::Rect& parent, float scale) const;

  // The pixel rectangle of `object` under its canvas, or none when no canvas holds it.
  static std::optional<gui::Rect> RectOf(const engine::GameObject& object);

  static void Describe(engine::TypeBuilder<RectLayout>& b) {
    b.Field("anchorMin", &RectLayout::anchorMin)
        .Field("anchorMax", &RectLayout::anchorMax)
        .Field("offsetMin", &RectLayout::offsetMin)
        .Field("offsetMax", &RectLayout::offsetMax);
  }
};

// `object`'s rectangle inside its parent's (the RectLayout when it has one, else the parent's rectangle).
gui::Rect ChildRect(const engine::GameObject& object, const gui::Rect& parent, float scale);

}  // namespace ui
