#pragma once
// A coloured rectangle or picture of a canvas, optionally drawn only in part (a progress bar, a loading
// radial).
//
// fillAmount is the drawn fraction, 0..1: SetFillAmount() clamps (NaN reads 0), and the front end draws
// Fill(), which clamps whatever the field holds. fillOrigin is where the fill starts:
//   Horizontal  0 left, 1 right
//   Vertical    0 bottom, 1 top
//   Radial360   0 bottom, 1 right, 2 top, 3 left; it sweeps clockwise unless fillClockwise is false
#include <string>

#include "platform/engine/Registry.h"

namespace ui {

enum class FillMethod { kHorizontal, kVertical, kRadial360 };

class Image : public engine::Component {
 public:
  // The picture's name for the front end; empty draws a plain rectangle of `color`.
  std::string sprite;
  math::Color color{1, 1, 1, 1};
  float fillAmount = 1;
  FillMethod fillMethod = FillMethod::kHorizontal;
  int fillOrigin = 0;
  bool fillClockwise = true;
  // Whether the image covers the widgets below it for the pointer (a dialog's backdrop does).
  bool raycastTarget = true;

  void SetFillAmount(float amount);
  float Fill() const;

  void OnCreate() override { SetFillAmount(fillAmount); }

  static void Describe(engine::TypeBuilder<Image>& b) {
    b.Field("sprite", &Image::sprite)
        .Field("color", &Image::color)
        .Field("fillAmount", &Image::fillAmount)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("raycastTarget", &Image::raycastTarget);
  }
};

}  // namespace ui
