#include "platform/ui/DrawOrder.h"

#include <algorithm>

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectLayout.h"

namespace ui {
namespace {

std::string_view Trim(std::string_view text) {
  constexpr std::string_view kSpace = " \t\r\n\f\v";
  const std::size_t first = text.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(kSpace);
  return text.substr(first, last - first + 1);
}

using Visitor = DrawingOrderVisitor;

bool Walk(engine::GameObject& object, const gui::Rect& rect, const Canvas& canvas, float scale,
          const Visitor& visit) {
  if (!visit(object, rect, canvas)) return false;
  for (std::size_t i = 0; i < object.childCount(); ++i) {
    engine::GameObject* child = object.child(i);
    if (!child->Alive() || !child->activeSelf()) continue;
    if (!Walk(*child, ChildRect(*child, rect, scale), canvas, scale, visit)) return false;
  }
  return true;
}

}  // namespace

std::vector<Canvas*> CanvasesInDrawingOrder(const engine::Engine& engine) {
  std::vector<Canvas*> canvases;
  CanvasesInDrawingOrder(engine, canvases);
  return canvases;
}

void CanvasesInDrawingOrder(const engine::Engine& engine, std::vector<Canvas*>& out) {
  out.clear();
  auto* list = &out;  // one pointer: the visitor is stored in the std::function without an allocation
  engine.ForEachComponent(engine::FindMode::kActiveOnly, [list](engine::Component& c) {
    if (auto* canvas = dynamic_cast<Canvas*>(&c); canvas && canvas->enabled() && canvas->IsRoot())
      list->push_back(canvas);
    return true;
  });
  // A stable insertion sort: a screen has a handful of canvases, and std::stable_sort takes a buffer from
  // the heap every frame.
  for (std::size_t i = 1; i < out.size(); ++i)
    for (std::size_t j = i; j > 0 && out[j]->sortOrder < out[j - 1]->sortOrder; --j)
      std::swap(out[j], out[j - 1]);
}

void WalkInDrawingOrder(const engine::Engine& engine, const Visitor& visit) {
  // The outermost walk of a thread keeps its list for its capacity; a walk from inside a visitor has its
  // own.
  thread_local std::vector<Canvas*> kept;
  thread_local int depth = 0;
  std::vector<Canvas*> nested;
  std::vector<Canvas*>& canvases = depth == 0 ? kept : nested;
  CanvasesInDrawingOrder(engine, canvases);
  ++depth;
  for (Canvas* canvas : canvases)
    if (!Walk(canvas->gameObject(), canvas->ScreenRect(), *canvas, canvas->ScaleFactor(), visit)) break;
  --depth;
}

std::vector<Button*> ButtonsInDrawingOrder(const engine::Engine& engine) {
  std::vector<Button*> buttons;
  ForEachInDrawingOrder(engine, [&](engine::GameObject& object, const gui::Rect&, const Canvas&) {
    for (Button* b : object.GetComponents<Button>())
      if (b->enabled()) buttons.push_back(b);
    return true;
  });
  return buttons;
}

Button* FindButtonByLabel(const engine::Engine& engine, std::string_view label) {
  const std::string_view wanted = Trim(label);
  for (Button* b : ButtonsInDrawingOrder(engine))
    if (Trim(b->LabelText()) == wanted) return b;
  return nullptr;
}

}  // namespace ui
