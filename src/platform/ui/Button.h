#pragma once
// A push button: the player's tap calls the operations bound to onClick.
//
// Its label is the first Text on its object or below it (the first active one; an inactive button's
// first one of any state); FindButtonByLabel (DrawOrder.h) finds buttons by that text.
#include <string_view>

#include "platform/ui/Selectable.h"

namespace ui {

class Text;

class Button : public Selectable {
 public:
  engine::EventBinding onClick;

  // The player's tap: runs onClick when interactable; false (and nothing runs) otherwise.
  bool Press() override;

  Text* Label() const;
  // The label's text, or empty when the button has none.
  std::string_view LabelText() const;

  static void Describe(engine::TypeBuilder<Button>& b) {
    Selectable::Describe(b);
    b.Field("onClick", &Button::onClick);
  }
};

}  // namespace ui
