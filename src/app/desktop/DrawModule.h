#pragma once
// The engine module through which the window draws: its OnDraw (the frame's drawing phase, after the GUI
// pass and before end-of-frame sequences and the freeing of destroyed objects) calls `draw`. Headless runs
// never create it.
#include <functional>

#include "platform/engine/Module.h"

namespace engine {
class Engine;
}

namespace desktop {

class DrawModule : public engine::Module {
 public:
  explicit DrawModule(engine::Engine&) {}
  std::function<void()> draw;
  void OnDraw() override {
    if (draw) draw();
  }
};

}  // namespace desktop
