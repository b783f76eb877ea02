#pragma once
// The base of every widget the player can use: Button, Toggle, Slider, InputField.
//
// A selectable takes the player's input only while IsInteractable(): `interactable` set, the component
// enabled and its object active in the hierarchy. Otherwise a tap on it is swallowed: it still covers
// the widgets below it (a disabled button on a dialog never lets a tap through to the screen behind).
//
// Press() is the player's tap on the widget, whether it came from the pointer dispatch or from a
// scenario's `press` step; it returns whether the widget took it. Setting a widget's value from code
// never fires its bindings; only the player's operations (Press, Toggle::Touch, Slider::Drag,
// InputField::Type and the keystroke operations) do.
#include "platform/engine/Registry.h"

namespace ui {

class Selectable : public engine::Component {
 public:
  bool interactable = true;

  bool IsInteractable() const { return interactable && IsActiveAndEnabled(); }
  void SetInteractable(bool value) { interactable = value; }

  virtual bool Press() = 0;

  template <class T>
  static void Describe(engine::TypeBuilder<T>& b) {
    b.Field("interactable", &Selectable::interactable);
  }
};

}  // namespace ui
