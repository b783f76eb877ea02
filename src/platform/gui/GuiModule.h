#pragma once
// The engine's immediate-mode GUI service: one gui::Gui, one pass per frame.
//
// In the engine's GUI pass (after LateTick) OnGuiBegin() hands the primary pointer's events of this frame
// (from input::InputModule, in arrival order) to the Gui, begins a pass of the engine's screen size and
// returns the Gui; the engine runs every enabled component's OnGui(gui); OnGuiEnd() ends the pass. The
// Gui draws over every canvas, so the widgets' pointer dispatch leaves alone a press that lands on a
// button of the last completed pass (CoversPoint).
//
// Scripted presses for the scenario runner: FindButton(text) looks in the last completed pass;
// PressButton(text) queues a press that the next pass gives to the first button of that text;
// LastPressResults() after that frame tells whether it found one. Create the module once at start-up
// (Engine::Get<gui::GuiModule>()); it asks for the input module first so that the input phase has run
// before its pass.
#include "platform/engine/Engine.h"
#include "platform/engine/Module.h"
#include "platform/gui/Gui.h"

#include <optional>
#include <span>
#include <string_view>

namespace gui {

class GuiModule : public engine::Module {
 public:
  explicit GuiModule(engine::Engine& engine);

  Gui& gui() { return gui_; }
  const Gui& gui() const { return gui_; }

  std::span<const Gui::ButtonInfo> LastPassButtons() const { return gui_.LastPassButtons(); }
  std::optional<Gui::ButtonInfo> FindButton(std::string_view text) const { return gui_.FindButton(text); }
  void PressButton(std::string_view text) { gui_.PressButton(text); }
  std::span<const Gui::PressResult> LastPressResults() const { return gui_.LastPressResults(); }
  // True when `point` (pixels) lies on a button of the last completed pass.
  bool CoversPoint(math::Vec2 point) const;

  Gui* OnGuiBegin() override;
  void OnGuiEnd() override;

 private:
  engine::Engine& engine_;
  Gui gui_;
};

}  // namespace gui
