/*
 * Keeps a slider's value in its range and turns drags into values. DragTo maps a point to a
 * fraction along the direction and then to a value for Drag, which constrains it, compares it with
 * the held one, stores it and fires the binding. The setters share Constrain but fire nothing.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace ui {

[[maybe_unused]] static const bool kSliderDirectionNames = engine::RegisterEnum<SliderDirection>({
    {"LeftToRight", SliderDirection::kLeftToRight},
    {"RightToLeft", SliderDirection::kRightToLeft},
    {"BottomToTop", SliderDirection::kBottomToTop},
    {"TopToBottom", SliderDirection::kTopToBottom},
});

LONGSHOT_REGISTER(Slider);

// Whole numbers are clamped again after rounding: in 0.5..3.5, 3.5 rounds to 4 and comes back to
// 3. The inner max keeps the bounds in the order std::clamp requires when no whole number lies
// between them.
float Slider::Constrain(float v) const {
  if (std::isnan(v)) return value;
  const float lo = std::min(minValue, maxValue);
  const float hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  // Half to even in the default rounding mode; a rounded value stays in the range when both ends are whole.
  if (wholeNumbers) v = std::clamp(std::nearbyint(v), std::ceil(lo), std::max(std::ceil(lo), std::floor(hi)));
  return v;
}

void Slider::SetValue(float v) {
  if (!std::isnan(v)) value = Constrain(v);
}

void Slider::SetMinValue(float v) {
  minValue = v;
  value = Constrain(value);
}

void Slider::SetMaxValue(float v) {
  maxValue = v;
  value = Constrain(value);
}

void Slider::SetWholeNumbers(bool whole) {
  wholeNumbers = whole;
  value = Constrain(value);
}

float Slider::NormalizedValue() const {
  // Equal ends would divide by zero. A reversed range needs no special case: from 10 to 0, a value
  // of 7 gives -3 / -10 = 0.3.
  if (maxValue == minValue) return 0;
  return std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

bool Slider::Drag(float v) {
  if (!IsInteractable() || std::isnan(v)) return false;
  const float next = Constrain(v);
  if (next == value) return false;
  value = next;
  onValueChanged.Invoke(value);
  return true;
}

bool Slider::DragTo(math::Vec2 point, const gui::Rect& rect) {
  float t = 0;
  switch (direction) {
    case SliderDirection::kLeftToRight:
      t = rect.width > 0 ? (point.x - rect.x) / rect.width : 0;
      break;
    case SliderDirection::kRightToLeft:
      t = rect.width > 0 ? (rect.x + rect.width - point.x) / rect.width : 0;
      break;
    case SliderDirection::kBottomToTop:
      // Pixel y grows downwards, so this direction measures from the bottom edge.
      t = rect.height > 0 ? (rect.y + rect.height - point.y) / rect.height : 0;
      break;
    case SliderDirection::kTopToBottom:
      t = rect.height > 0 ? (point.y - rect.y) / rect.height : 0;
      break;
  }
  t = std::clamp(t, 0.0f, 1.0f);
  return Drag(minValue + (maxValue - minValue) * t);
}

}  // namespace ui
