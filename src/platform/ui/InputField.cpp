/*
 * Edits one line of UTF-8 text and mirrors it into the Text that shows it. New text passes through
 * Constrain, while Backspace only shortens what is held. The player's edits are stored first, then
 * shown by Refresh, and only then announced to the bindings, so a handler finds the field up to
 * date. Focus lives in UiModule: Press hands the field over, and IsFocused asks who holds it.
 */
#include "platform/ui/InputField.h"

#include "platform/engine/Engine.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiModule.h"

namespace ui {

LONGSHOT_REGISTER(InputField);

namespace {

// True for bytes of the form 10xxxxxx, which continue a UTF-8 character instead of starting one.
bool IsContinuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Depth-first, the object itself first, without building a list (this runs every frame).
Text* FirstTextBelow(const engine::GameObject& object, const Text* skip) {
  for (std::size_t i = 0; i < object.componentCount(); ++i) {
    engine::Component* c = object.component(i);
    if (!c->Alive()) continue;
    if (auto* t = dynamic_cast<Text*>(c); t && t != skip) return t;
  }
  for (std::size_t i = 0; i < object.childCount(); ++i) {
    const engine::GameObject* child = object.child(i);
    if (!child->Alive()) continue;
    if (Text* t = FirstTextBelow(*child, skip)) return t;
  }
  return nullptr;
}

}  // namespace

std::string InputField::Constrain(std::string_view value) const {
  std::string out;
  out.reserve(value.size());
  int characters = 0;
  for (std::size_t i = 0; i < value.size();) {
    std::size_t end = i + 1;
    while (end < value.size() && IsContinuation(value[end]))
      ++end;
    const unsigned char lead = static_cast<unsigned char>(value[i]);
    if (lead >= 0x20 && lead != 0x7F) {
      // Dropped control characters never reach this count, so with a limit of 2 the input a, tab,
      // b, c becomes "ab".
      if (characterLimit > 0 && characters == characterLimit) break;
      out.append(value.substr(i, end - i));
      ++characters;
    }
    i = end;
  }
  return out;
}

void InputField::SetText(std::string_view value) {
  text = Constrain(value);
  Refresh();
}

bool InputField::Type(std::string_view value) {
  if (!IsInteractable()) return false;
  std::string next = Constrain(value);
  if (next != text) {
    text = std::move(next);
    Refresh();
    onValueChanged.Invoke(text);
  }
  // A binding may have disabled or destroyed the field; the edit still ends as the player made it.
  onEndEdit.Invoke(text);
  return true;
}

bool InputField::Insert(std::string_view typed) {
  if (!IsInteractable() || typed.empty()) return false;
  // Constraining the joined string applies the limit to old and new text together; in a full field
  // the result equals the text and nothing fires.
  std::string next = Constrain(text + std::string(typed));
  if (next == text) return false;
  text = std::move(next);
  Refresh();
  onValueChanged.Invoke(text);
  return true;
}

bool InputField::Backspace() {
  if (!IsInteractable() || text.empty()) return false;
  std::size_t end = text.size() - 1;
  // Steps back to the character's first byte, so a two-byte "é" (C3 A9) is erased whole.
  while (end > 0 && IsContinuation(text[end]))
    --end;
  text.erase(end);
  Refresh();
  onValueChanged.Invoke(text);
  return true;
}

bool InputField::EndEdit() {
  if (!IsInteractable()) return false;
  onEndEdit.Invoke(text);
  return true;
}

bool InputField::Press() {
  if (!IsInteractable()) return false;
  UiModule* ui = engine().Find<UiModule>();
  if (!ui) return false;
  ui->Focus(this);
  return true;
}

bool InputField::IsFocused() const {
  const UiModule* ui = engine().Find<UiModule>();
  return ui && ui->focused() == this;
}

Text* InputField::Shown() const {
  if (Text* t = textComponent.Get()) return t;
  // The placeholder is skipped, or a field whose hint comes first would write the player's text
  // into it.
  return FirstTextBelow(gameObject(), placeholder.Get());
}

void InputField::Refresh() {
  if (Text* shown = Shown(); shown && shown->text != text) shown->text = text;
  if (Text* p = placeholder.Get(); p && p->enabled() != text.empty()) p->SetEnabled(text.empty());
}

}  // namespace ui
