/*
 * Replays the frame's primary pointer events into the Gui and brackets the engine's GUI pass;
 * without an input module the pass still runs, just with no new events.
 */
#include "platform/gui/GuiModule.h"

#include "platform/input/InputModule.h"

namespace gui {

GuiModule::GuiModule(engine::Engine& engine) : engine_(engine) {
  engine_.Get<input::InputModule>();
}

bool GuiModule::CoversPoint(math::Vec2 point) const {
  for (const Gui::ButtonInfo& button : gui_.LastPassButtons()) {
    if (button.rect.Contains(point)) return true;
  }
  return false;
}

Gui* GuiModule::OnGuiBegin() {
  if (const auto* input = engine_.Find<input::InputModule>()) {
    for (const input::PointerEvent& e : input->pointerEvents()) {
      // Other fingers are skipped because the Gui tracks a single pointer, and their releases
      // would end its press.
      if (!e.primary) continue;
      switch (e.kind) {
        case input::PointerEvent::Kind::kDown:
          gui_.PointerDown(e.position);
          break;
        case input::PointerEvent::Kind::kMove:
          gui_.PointerMove(e.position);
          break;
        case input::PointerEvent::Kind::kUp:
          gui_.PointerUp(e.position);
          break;
        case input::PointerEvent::Kind::kCancel:
          // A release off every rectangle: the press ends and clicks nothing.
          gui_.PointerUp({-1e9f, -1e9f});
          break;
      }
    }
  }
  // Begins after the replay because BeginPass() takes its copy of the pointer state; events fed
  // later would act one frame late.
  gui_.BeginPass(static_cast<float>(engine_.screenWidth()), static_cast<float>(engine_.screenHeight()));
  return &gui_;
}

void GuiModule::OnGuiEnd() {
  gui_.EndPass();
}

}  // namespace gui
