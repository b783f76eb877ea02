#pragma once
// Engine modules: platform services (physics, audio, animation, input, UI, GUI, drawing) that take part
// in the frame. A module is created on first use through Engine::Get<M>() and lives as long as the engine;
// its phase hooks run in the order the modules were created.
namespace gui {
class Gui;
}

namespace engine {

class Module {
 public:
  virtual ~Module() = default;
  // Input snapshot phase, first in the frame.
  virtual void OnInput() {}
  // Once per fixed step, after every FixedTick (the physics step and its trigger events live here).
  virtual void OnFixedStep(float /*dt*/) {}
  // After LateTick (animation, audio follow the frame's final placement).
  virtual void OnLateFrame() {}
  // The GUI pass; the engine runs every OnGui between OnGuiBegin and OnGuiEnd. OnGuiBegin returns the Gui
  // the components draw into, or nullptr when this module does not provide one.
  virtual gui::Gui* OnGuiBegin() { return nullptr; }
  virtual void OnGuiEnd() {}
  // Drawing (the desktop front end); headless modules leave it empty.
  virtual void OnDraw() {}
  // After a scene load completed (new objects created and activated).
  virtual void OnSceneLoaded() {}
};

}  // namespace engine
