#pragma once
// FPSDisplay: a frame-time readout across the top of the screen, drawn in the immediate-mode GUI pass.
//
// - Every tick the smoothed frame time moves a tenth of the way toward this frame's unscaled time, so it
//   keeps measuring while the game is paused: deltaTime += (unscaled dt - deltaTime) * 0.1.
// - Every GUI pass: "20.0 ms (50 fps)" for a smoothed 0.02 s, in dark blue, at (3 × H) / 100 pixels, in a
//   strip of height (2 × H) / 100 at the top (integer division, H the screen height).
// - The gameplay scenes carry one; it is enabled at the start exactly when the settings screen's "SHOW
//   FPS" switch ("ShowFPS") is on.
#include <string>

#include "platform/engine/Registry.h"
#include "platform/gui/Rect.h"
#include "platform/gui/Style.h"

namespace game {

class FPSDisplay : public engine::Component {
 public:
  float deltaTime = 0;
  // Whether the stored switch decides at the start if the overlay shows (the gameplay scenes' copy).
  bool followSetting = true;

  // The label for a smoothed frame time in seconds.
  static std::string Label(float smoothedDelta);
  // The strip and the style of a screen `height` pixels high.
  static gui::Rect Strip(float width, float height);
  static int FontSize(float height);

  void OnStart() override;
  void Tick() override;
  void OnGui(gui::Gui& gui) override;

  static void Describe(engine::TypeBuilder<FPSDisplay>& b);

 private:
  std::string label_;
  int shownTenths_ = -1;
  int shownFps_ = -1;
};

}  // namespace game
