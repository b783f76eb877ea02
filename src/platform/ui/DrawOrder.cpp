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

using Visitor = std::function<bool(engine::GameObject&, const gui::Rect&, const Canvas&)>;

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
  std::vector<Canvas*> canvases = engine.FindAll<Canvas>();
  std::erase_if(canvases, [](const Canvas* c) { return !c->enabled() || !c->IsRoot(); });
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
  return canvases;
}

void ForEachInDrawingOrder(const engine::Engine& engine, const Visitor& visit) {
  for (Canvas* canvas : CanvasesInDrawingOrder(engine)) {
    if (!Walk(canvas->gameObject(), canvas->ScreenRect(), *canvas, canvas->ScaleFactor(), visit)) return;
  }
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
