#pragma once
// How one kind of GUI element looks: text size, placement and colours per interaction state.
//
// Styles are plain values: copy the skin's button style, change the copy, pass a pointer to it. The GUI
// resolves a style when the element is drawn, so changing it later affects later elements only.
#include "platform/gui/Alignment.h"
#include "platform/math/Math.h"

namespace gui {

struct Style {
  struct State {
    math::Color textColor{1, 1, 1, 1};
    math::Color background{0, 0, 0, 0};  // alpha 0 draws no background
  };

  State normal{};    // neither hovered nor held
  State hover{};     // the pointer is over it
  State active{};    // the pointer went down on it and is still down (buttons only)
  int fontSize = 0;  // pixels; 0 takes the skin's font size
  Alignment alignment = Alignment::kUpperLeft;
  bool wordWrap = false;
};

}  // namespace gui
