/*
 * Runs a button's bindings when it is tapped and finds the Text that labels it.
 */
#include "platform/ui/Button.h"

#include "platform/ui/Text.h"

namespace ui {

LONGSHOT_REGISTER(Button);

bool Button::Press() {
  if (!IsInteractable()) return false;
  onClick.Invoke();
  return true;
}

Text* Button::Label() const {
  if (Text* active = gameObject().GetComponentInChildren<Text>(false)) return active;
  return gameObject().GetComponentInChildren<Text>(true);
}

std::string_view Button::LabelText() const {
  const Text* label = Label();
  // The view points into the Text's own string, so it goes stale once that text changes.
  return label ? std::string_view(label->text) : std::string_view();
}

}  // namespace ui
