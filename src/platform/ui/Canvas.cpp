/*
 * Derives a canvas's scale and rectangle from the engine's screen size, and tells outermost
 * canvases from nested ones.
 */
#include "platform/ui/Canvas.h"

#include "platform/engine/Engine.h"

namespace ui {

LONGSHOT_REGISTER(Canvas);

float Canvas::ScaleFactor() const {
  // The negated test also catches NaN. A 1080-pixel screen over a reference of 720 gives 1.5.
  if (!(referenceHeight > 0)) return 1.0f;
  return static_cast<float>(engine().screenHeight()) / referenceHeight;
}

gui::Rect Canvas::ScreenRect() const {
  return {0, 0, static_cast<float>(engine().screenWidth()), static_cast<float>(engine().screenHeight())};
}

bool Canvas::IsRoot() const {
  for (const engine::GameObject* o = gameObject().parent(); o; o = o->parent())
    if (o->GetComponent<Canvas>()) return false;
  return true;
}

}  // namespace ui
