#pragma once
// The root of a screen-space widget tree: every active object under a Canvas is laid out in the screen's
// pixels and drawn over the 3D view.
//
// Drawing order (which is also hit-testing order, back to front): canvases by sortOrder (lower first;
// equal values in scene order), and within a canvas depth-first, a parent before its children and earlier
// siblings before later ones, so later siblings and children lie on top. A Canvas below another canvas's
// object is part of the outer canvas: its sortOrder and referenceHeight are not used.
//
// The canvas object's own rectangle is the whole screen; RectLayout places the objects below it.
#include "platform/engine/Registry.h"
#include "platform/gui/Rect.h"

namespace ui {

class Canvas : public engine::Component {
 public:
  int sortOrder = 0;
  // Offsets and font sizes are authored for a screen this many pixels high and scale with the screen's
  // height, so a layout made at 1280×720 keeps its proportions at 1920×1080. 0 keeps them in screen pixels.
  float referenceHeight = 720;

  // Screen pixels per authored pixel (1 when referenceHeight is 0).
  float ScaleFactor() const;
  // The whole screen, in pixels.
  gui::Rect ScreenRect() const;
  // A canvas below another canvas's object does not start a tree of its own.
  bool IsRoot() const;

  static void Describe(engine::TypeBuilder<Canvas>& b) {
    b.Field("sortOrder", &Canvas::sortOrder).Field("referenceHeight", &Canvas::referenceHeight);
  }
};

}  // namespace ui
