/*
 * Plays a frame's pointer events into presses on widgets, then its typed text into the focused
 * field. OnInput routes the events to the four Pointer methods, which share presses_: a pointer
 * has an entry there from going down on an interactable widget until its release or cancel.
 * HitTest decides what lies under a point, both at the down and again at the release. The focus is
 * kept apart from the presses and is changed by downs and by the keyboard step that follows the
 * events.
 */
#include "platform/ui/UiModule.h"

#include <algorithm>

#include "platform/gui/GuiModule.h"
#include "platform/input/InputModule.h"
#include "platform/ui/Button.h"
#include "platform/ui/DrawOrder.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace ui {
namespace {

bool IsRaycastTarget(const engine::GameObject& object) {
  for (std::size_t i = 0; i < object.componentCount(); ++i) {
    const engine::Component* c = object.component(i);
    if (!c->Alive() || !c->enabled()) continue;
    if (dynamic_cast<const Selectable*>(c)) return true;
    if (auto* image = dynamic_cast<const Image*>(c); image && image->raycastTarget) return true;
    if (auto* text = dynamic_cast<const Text*>(c); text && text->raycastTarget) return true;
  }
  return false;
}

}  // namespace

UiModule::UiModule(engine::Engine& engine) : engine_(engine) {
  engine_.Get<input::InputModule>();
  presses_.reserve(10);
}

UiModule::Hit UiModule::HitTest(math::Vec2 point) const {
  Hit hit;
  // Each match overwrites the one before, so the object drawn last, on top, is what remains.
  ForEachInDrawingOrder(engine_, [&](engine::GameObject& object, const gui::Rect& rect, const Canvas&) {
    if (rect.Contains(point) && IsRaycastTarget(object)) hit.object = &object;
    return true;
  });
  if (hit.object) {
    hit.selectable = hit.object->GetComponentInParent<Selectable>();
    if (hit.selectable) {
      // The rectangle is the selectable's and not the hit object's: the hit may be a child image,
      // while a slider needs its own extent to map the pointer.
      if (auto rect = RectLayout::RectOf(hit.selectable->gameObject())) hit.rect = *rect;
    }
  }
  return hit;
}

UiModule::Press* UiModule::FindPress(int id) {
  for (Press& p : presses_)
    if (p.id == id) return &p;
  return nullptr;
}

void UiModule::PointerDown(int id, math::Vec2 point) {
  // A second down for an id still held replaces its press, so FindPress has at most one entry to
  // find.
  PointerCancel(id);
  const Hit hit = HitTest(point);
  Selectable* target = hit.selectable && hit.selectable->IsInteractable() ? hit.selectable : nullptr;
  auto* field = dynamic_cast<InputField*>(target);
  // Must run before the return below, so that a press on nothing or on a disabled widget also ends
  // the edit. Pressing the field that is already focused keeps it.
  if (focused_ && focused_.Get() != field) Focus(nullptr);
  if (!target) return;
  presses_.push_back(Press{.id = id, .target = target, .rect = hit.rect});
  if (field) {
    field->Press();
  } else if (auto* slider = dynamic_cast<Slider*>(target)) {
    slider->DragTo(point, hit.rect);
  }
}

void UiModule::PointerMove(int id, math::Vec2 point) {
  Press* press = FindPress(id);
  if (!press) return;
  auto* slider = dynamic_cast<Slider*>(press->target.Get());
  if (slider && slider->IsInteractable()) slider->DragTo(point, press->rect);
}

void UiModule::PointerUp(int id, math::Vec2 point) {
  Press* press = FindPress(id);
  if (!press) return;
  // Read before the erase, which leaves `press` dangling. With the entry gone before Press() runs,
  // the release no longer counts as held while bindings fire.
  Selectable* target = press->target.Get();
  std::erase_if(presses_, [id](const Press& p) { return p.id == id; });
  if (!target || !target->IsInteractable()) return;
  if (!dynamic_cast<Button*>(target) && !dynamic_cast<Toggle*>(target)) return;
  // Compares selectables, not objects: down on a button's label and up on its background is still
  // a click.
  if (HitTest(point).selectable == target) target->Press();
}

void UiModule::PointerCancel(int id) {
  std::erase_if(presses_, [id](const Press& p) { return p.id == id; });
}

void UiModule::Focus(InputField* field) {
  InputField* previous = focused_.Get();
  if (previous == field) return;
  // The focus moves before EndEdit, so code run by the ending edit sees the new focus, and a focus
  // it sets itself is not overwritten.
  focused_.Reset(field);
  if (previous) previous->EndEdit();
}

bool UiModule::IsHeld(const Selectable& selectable) const {
  return std::any_of(presses_.begin(), presses_.end(),
                     [&](const Press& p) { return p.target.Get() == &selectable; });
}

void UiModule::OnInput() {
  const auto* input = engine_.Find<input::InputModule>();
  if (!input) return;
  const auto* gui = engine_.Find<gui::GuiModule>();
  for (const input::PointerEvent& e : input->pointerEvents()) {
    switch (e.kind) {
      case input::PointerEvent::Kind::kDown:
        if (e.primary && gui && gui->CoversPoint(e.position)) {
          PointerCancel(e.id);
          break;
        }
        PointerDown(e.id, e.position);
        break;
      case input::PointerEvent::Kind::kMove:
        PointerMove(e.id, e.position);
        break;
      case input::PointerEvent::Kind::kUp:
        PointerUp(e.id, e.position);
        break;
      case input::PointerEvent::Kind::kCancel:
        PointerCancel(e.id);
        break;
    }
  }

  // Read after the events, so text typed in the frame of a press goes to the field that press
  // focused.
  InputField* field = focused_.Get();
  if (field && !field->IsInteractable()) {
    // A direct reset, because Focus(nullptr) would call EndEdit.
    focused_.Reset();
    field = nullptr;
  }
  if (!field) return;
  const input::InputSnapshot& s = input->snapshot();
  if (!input->typedText().empty()) field->Insert(input->typedText());
  if (s.KeyPressed("Backspace")) field->Backspace();
  if (s.KeyPressed("Return") || s.KeyPressed("Keypad Enter")) {
    focused_.Reset();
    field->EndEdit();
  }
}

}  // namespace ui
