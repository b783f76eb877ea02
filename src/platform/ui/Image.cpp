/*
 * Registers the fill method names and holds the fill fraction within 0..1, both when set and when
 * read.
 */
#include "platform/ui/Image.h"

#include <algorithm>

namespace ui {

[[maybe_unused]] static const bool kFillMethodNames = engine::RegisterEnum<FillMethod>({
    {"Horizontal", FillMethod::kHorizontal},
    {"Vertical", FillMethod::kVertical},
    {"Radial360", FillMethod::kRadial360},
});

LONGSHOT_REGISTER(Image);

void Image::SetFillAmount(float amount) {
  // NaN fails the comparison and becomes 0; 1.7 becomes 1.
  fillAmount = amount >= 0 ? std::min(amount, 1.0f) : 0.0f;
}

float Image::Fill() const {
  return fillAmount >= 0 ? std::min(fillAmount, 1.0f) : 0.0f;
}

}  // namespace ui
