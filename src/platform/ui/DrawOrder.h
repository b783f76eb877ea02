#pragma once
// Walks of the canvases in drawing order (see Canvas.h), for the pointer dispatch, the scenario runner and
// the front end that draws the widgets.
#include <functional>
#include <string_view>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/gui/Rect.h"

namespace ui {

class Button;
class Canvas;

// The root canvases that are enabled on active objects, by sortOrder, then scene order.
std::vector<Canvas*> CanvasesInDrawingOrder(const engine::Engine& engine);
// The same into `out` (cleared first), for a caller that keeps its vector.
void CanvasesInDrawingOrder(const engine::Engine& engine, std::vector<Canvas*>& out);

// Visits every object active in the hierarchy under those canvases in drawing order (the canvas objects
// included), with its pixel rectangle and its canvas. Return false to stop. The visitor must not create,
// destroy or move objects. It is passed on by reference: a frame's walks allocate nothing.
using DrawingOrderVisitor =
    std::function<bool(engine::GameObject& object, const gui::Rect& rect, const Canvas& canvas)>;
void WalkInDrawingOrder(const engine::Engine& engine, const DrawingOrderVisitor& visit);
template <class Visit>
void ForEachInDrawingOrder(const engine::Engine& engine, const Visit& visit) {
  WalkInDrawingOrder(engine, DrawingOrderVisitor(std::cref(visit)));
}

// The buttons enabled on active objects of the canvases, in drawing order.
std::vector<Button*> ButtonsInDrawingOrder(const engine::Engine& engine);

// The first of ButtonsInDrawingOrder whose label text, trimmed of white space, equals `label` trimmed
// (the scenario's {"label": T}), or nullptr.
Button* FindButtonByLabel(const engine::Engine& engine, std::string_view label);

}  // namespace ui
