#pragma once
// A text label of a canvas, drawn in its object's rectangle.
#include <string>
#include <string_view>

#include "platform/engine/Registry.h"
#include "platform/gui/Alignment.h"

namespace ui {

class Text : public engine::Component {
 public:
  std::string text;
  int fontSize = 14;  // authored pixels (scaled with the canvas)
  math::Color color{1, 1, 1, 1};
  gui::Alignment alignment = gui::Alignment::kUpperLeft;
  // The face, by name as the window's fonts know it ("Sans", "Bold", "Mono"); empty takes the regular one.
  std::string font;
  // Whether the label covers the widgets below it for the pointer (labels let taps through by default).
  bool raycastTarget = false;
  // One line: a text wider than the label is drawn cut at the last whole character that fits, followed by
  // an ellipsis. `text` always keeps the whole value (a player name stays whole in the store and reports).
  bool ellipsis = false;

  void SetText(std::string_view value) { text.assign(value); }

  static void Describe(engine::TypeBuilder<Text>& b) {
    b.Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("color", &Text::color)
        .Field("alignment", &Text::alignment)
        .Field("font", &Text::font)
        .Field("raycastTarget", &Text::raycastTarget)
        .Field("ellipsis", &Text::ellipsis);
  }
};

}  // namespace ui
