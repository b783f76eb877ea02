/*
 * Turns anchors and offsets into pixel rectangles, each resolved inside its parent's. ChildRect
 * takes one step down the tree, and RectOf repeats that step from the outermost canvas to the
 * object, with that canvas's scale throughout.
 */
#include "platform/ui/RectLayout.h"

#include <algorithm>
#include <vector>

#include "platform/ui/Canvas.h"

namespace ui {

LONGSHOT_REGISTER(RectLayout);

// In a parent 1280 wide at x 0, anchors of 0.5 with offsets -100 and 100 at scale 1.5 give left
// 490 and right 790.
gui::Rect RectLayout::Resolve(const gui::Rect& parent, float scale) const {
  const float left = parent.x + anchorMin.x * parent.width + offsetMin.x * scale;
  const float top = parent.y + anchorMin.y * parent.height + offsetMin.y * scale;
  const float right = parent.x + anchorMax.x * parent.width + offsetMax.x * scale;
  const float bottom = parent.y + anchorMax.y * parent.height + offsetMax.y * scale;
  return {left, top, std::max(0.0f, right - left), std::max(0.0f, bottom - top)};
}

gui::Rect ChildRect(const engine::GameObject& object, const gui::Rect& parent, float scale) {
  const RectLayout* layout = object.GetComponent<RectLayout>();
  return layout ? layout->Resolve(parent, scale) : parent;
}

std::optional<gui::Rect> RectLayout::RectOf(const engine::GameObject& object) {
  // The chain from the outermost canvas down to the object.
  std::vector<const engine::GameObject*> chain;
  const Canvas* canvas = nullptr;
  std::size_t canvasAt = 0;
  for (const engine::GameObject* o = &object; o; o = o->parent()) {
    chain.push_back(o);
    if (const Canvas* c = o->GetComponent<Canvas>()) {
      // Climbing on overwrites nearer finds, so the outermost canvas wins.
      canvas = c;
      canvasAt = chain.size() - 1;
    }
  }
  if (!canvas) return std::nullopt;
  const float scale = canvas->ScaleFactor();
  gui::Rect rect = canvas->ScreenRect();
  // The chain was built upwards, so it is read backwards, starting just below the canvas, whose
  // rectangle is the screen.
  for (std::size_t i = canvasAt; i-- > 0;)
    rect = ChildRect(*chain[i], rect, scale);
  return rect;
}

}  // namespace ui
