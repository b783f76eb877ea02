#pragma once
// One element of a GUI pass, with everything a back end needs to draw it and a test needs to check it.
#include "platform/gui/Alignment.h"
#include "platform/gui/Rect.h"
#include "platform/math/Math.h"

#include <cstdint>
#include <string>

namespace gui {

struct DrawCommand {
  enum class Kind { kBox, kLabel, kButton };

  Kind kind = Kind::kBox;
  Rect rect{};
  std::string text;

  // Resolved at the call: the style's state colours multiplied by the GUI's content (text) or background
  // colour and by its global tint.
  math::Color textColor{};
  math::Color background{};
  int fontSize = 0;  // pixels, never 0 (the skin's size fills in)
  Alignment alignment = Alignment::kUpperLeft;
  bool wordWrap = false;
  std::string font;  // the skin's font at the call; empty takes the back end's own

  // Buttons only.
  std::uint32_t id = 0;  // same text in the same order of its kind → same id across passes
  bool hovered = false;  // the pointer is over it
  bool held = false;     // the pointer went down on it and is still down
  bool clicked = false;  // Button() returned true in this pass
};

}  // namespace gui
