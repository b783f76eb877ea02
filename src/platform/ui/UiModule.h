#pragma once
// The widgets' pointer dispatch and keyboard focus.
//
// In the input phase (after input::InputModule built the frame's snapshot) the module plays the frame's
// pointer events in arrival order, then the typed text:
// - Down: the press goes to the topmost raycast target under the point — in drawing order (Canvas.h),
//   the last object holding the point that has an enabled Selectable, an enabled Image with raycastTarget
//   or an enabled Text with raycastTarget — and from it to the Selectable on that object or its nearest
//   ancestor. A target that has none, or whose Selectable is not interactable, swallows the press: a
//   dialog's backdrop or a disabled button keeps the tap from the widgets below. A primary press on a
//   button of the immediate-mode GUI's last pass (drawn over every canvas) is left to the GUI.
//   A press on a slider drags it to the point at once; a press on an input field focuses it. A press
//   anywhere else ends the edit of the focused field (its onEndEdit) and drops the focus.
// - Move: a slider held by that pointer follows it.
// - Up: a button or toggle is pressed (Selectable::Press) when the pointer is released over the same
//   widget it went down on and that widget is still interactable; released elsewhere, nothing happens.
// - Cancel: the press ends without a click.
// - Typed text goes to the focused input field (Insert); Backspace deletes its last character; Return or
//   Keypad Enter ends its edit and drops the focus. A focused field that stops being interactable loses the
//   focus silently.
//
// Bindings fire inside the input phase, before the frame's start pass and Tick. Create the module once at
// start-up (Engine::Get<ui::UiModule>()); it asks for the input module first so that the events are
// ready when it runs.
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Module.h"
#include "platform/engine/Ref.h"
#include "platform/gui/Rect.h"

namespace ui {

class InputField;
class Selectable;

class UiModule : public engine::Module {
 public:
  explicit UiModule(engine::Engine& engine);

  struct Hit {
    engine::GameObject* object = nullptr;  // the topmost raycast target under the point
    Selectable* selectable = nullptr;      // what a press there goes to (it may not be interactable)
    gui::Rect rect{};                      // the selectable's rectangle
  };
  // What a press at `point` (pixels) lands on; an empty Hit when it lands on no raycast target.
  Hit HitTest(math::Vec2 point) const;

  // The pointer events of a frame, as the input phase plays them (tests may call them directly).
  void PointerDown(int id, math::Vec2 point);
  void PointerMove(int id, math::Vec2 point);
  void PointerUp(int id, math::Vec2 point);
  void PointerCancel(int id);

  InputField* focused() const { return focused_.Get(); }
  // Moves the focus to `field` (nullptr: none); the field that had it ends its edit.
  void Focus(InputField* field);
  // Whether a pointer went down on `selectable` and is still down (for drawing its pressed state).
  bool IsHeld(const Selectable& selectable) const;

  void OnInput() override;

 private:
  struct Press {
    int id = 0;
    engine::Ref<Selectable> target;
    gui::Rect rect{};
  };
  Press* FindPress(int id);

  engine::Engine& engine_;
  std::vector<Press> presses_;
  engine::Ref<InputField> focused_;
};

}  // namespace ui
