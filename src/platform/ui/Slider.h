#pragma once
// A value in [minValue, maxValue] that the player sets by dragging along the slider's rectangle.
//
// Every value the slider takes is constrained: clamped to the range (the range may run either way:
// minValue above maxValue is a reversed slider) and, with wholeNumbers, rounded half to even. NaN is
// refused. onValueChanged receives the new value and fires only when the player changes it — Drag(value)
// (a scenario's `slider` step) or a pointer drag (DragTo) — and only when the value actually changes.
// SetValue() and the range setters are code: they constrain silently. Assigning the fields directly skips
// the constraint until the next setter; the loaded value is constrained when the slider is created.
#include "platform/gui/Rect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/ValueBinding.h"

namespace ui {

enum class SliderDirection { kLeftToRight, kRightToLeft, kBottomToTop, kTopToBottom };

class Slider : public Selectable {
 public:
  float value = 0;
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  SliderDirection direction = SliderDirection::kLeftToRight;
  ValueBinding<float> onValueChanged;

  // `v` as this slider would hold it.
  float Constrain(float v) const;
  // Code: no binding fires.
  void SetValue(float v);
  void SetMinValue(float v);
  void SetMaxValue(float v);
  void SetWholeNumbers(bool whole);
  // The value's place in the range, 0 at minValue and 1 at maxValue (0 for an empty range).
  float NormalizedValue() const;

  // The player moves the slider to `v`; returns whether the value changed (and onValueChanged fired).
  bool Drag(float v);
  // The player drags to `point` (pixels) within the slider's rectangle `rect`, along its direction.
  bool DragTo(math::Vec2 point, const gui::Rect& rect);
  // A tap alone sets nothing (the pointer dispatch drags to the tap's position); true when interactable.
  bool Press() override { return IsInteractable(); }

  void OnCreate() override { value = Constrain(value); }

  static void Describe(engine::TypeBuilder<Slider>& b) {
    Selectable::Describe(b);
    b.Field("value", &Slider::value)
        .Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("direction", &Slider::direction)
        .Field("onValueChanged", &Slider::onValueChanged);
    b.Op("SetValue", &Slider::SetValue);
  }
};

}  // namespace ui
