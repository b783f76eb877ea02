#pragma once
// The styles the GUI uses when an element is drawn without one, and the font they share.
#include "platform/gui/Style.h"

#include <string>

namespace gui {

struct Skin {
  // The font's name, resolved by the drawing back end; empty takes the back end's own font.
  std::string font;
  int fontSize = 14;  // for styles whose font size is 0

  Style box{
      .normal = {.textColor = {1, 1, 1, 1}, .background = {0.08f, 0.08f, 0.1f, 0.85f}},
      .hover = {.textColor = {1, 1, 1, 1}, .background = {0.08f, 0.08f, 0.1f, 0.85f}},
      .active = {.textColor = {1, 1, 1, 1}, .background = {0.08f, 0.08f, 0.1f, 0.85f}},
      .alignment = Alignment::kUpperCenter,
  };
  Style label{
      .normal = {.textColor = {0.9f, 0.9f, 0.9f, 1}},
      .hover = {.textColor = {0.9f, 0.9f, 0.9f, 1}},
      .active = {.textColor = {0.9f, 0.9f, 0.9f, 1}},
      .alignment = Alignment::kUpperLeft,
      .wordWrap = true,
  };
  Style button{
      .normal = {.textColor = {0.9f, 0.9f, 0.9f, 1}, .background = {0.22f, 0.22f, 0.25f, 0.95f}},
      .hover = {.textColor = {1, 1, 1, 1}, .background = {0.32f, 0.32f, 0.36f, 0.95f}},
      .active = {.textColor = {1, 1, 1, 1}, .background = {0.14f, 0.14f, 0.16f, 0.95f}},
      .alignment = Alignment::kMiddleCenter,
  };
};

}  // namespace gui
