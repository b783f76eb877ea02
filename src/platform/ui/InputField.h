#pragma once
// A single-line text entry.
//
// The text shows through `textComponent` (when unset, the first Text below the field that is not the
// placeholder); `placeholder` is enabled exactly while the text is empty. characterLimit counts
// characters (UTF-8 code points), 0 for no limit; what goes beyond it is cut, whoever sets the text.
// Control characters (line breaks, tabs) are never taken: the field holds one line.
//
// The player's editing fires the bindings, code never does:
// - Type(text): the whole edit a scenario's `type` step stands for (select the field, replace its text,
//   confirm): onValueChanged with the new text if it changed, then onEndEdit with the text.
// - Insert / Backspace: keystrokes at the end of the text while the field has the focus; onValueChanged
//   when the text changes.
// - EndEdit: the player confirms (Enter) or leaves the field (a tap elsewhere): onEndEdit.
// SetText() and assigning `text` are code. The focus is kept by ui::UiModule: a tap on the field takes
// it, typed text goes to the focused field.
#include <string>
#include <string_view>

#include "platform/engine/Ref.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/ValueBinding.h"

namespace ui {

class InputField : public Selectable {
 public:
  std::string text;
  int characterLimit = 0;
  engine::Ref<Text> textComponent;
  engine::Ref<Text> placeholder;
  ValueBinding<std::string> onValueChanged;
  ValueBinding<std::string> onEndEdit;

  // Code: sets the text (cut at the limit, control characters dropped) without firing.
  void SetText(std::string_view value);
  // `value` as this field would hold it.
  std::string Constrain(std::string_view value) const;

  // The player's whole edit; false (nothing changes) when not interactable.
  bool Type(std::string_view value);
  // Keystrokes while focused; they return whether the text changed.
  bool Insert(std::string_view typed);
  bool Backspace();
  // The player confirms or leaves the field: onEndEdit; false when not interactable.
  bool EndEdit();
  // The player's tap: takes the focus (through ui::UiModule); false when not interactable.
  bool Press() override;
  bool IsFocused() const;

  // Shows the text and the placeholder as they are now (done on activation and after every late tick).
  void Refresh();
  void OnActivate() override { Refresh(); }
  void LateTick() override { Refresh(); }

  static void Describe(engine::TypeBuilder<InputField>& b) {
    Selectable::Describe(b);
    b.Field("text", &InputField::text)
        .Field("characterLimit", &InputField::characterLimit)
        .Field("textComponent", &InputField::textComponent)
        .Field("placeholder", &InputField::placeholder)
        .Field("onValueChanged", &InputField::onValueChanged)
        .Field("onEndEdit", &InputField::onEndEdit);
  }

 private:
  Text* Shown() const;
};

}  // namespace ui
