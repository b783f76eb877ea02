#pragma once
// The video on screen, drawn through the immediate-mode GUI over everything else: a dark full-screen
// picture, the "TEST AD" label with the network's name, the seconds left and a CLOSE button (a close
// before the end is a skip). A press anywhere else on the video is the network's click. The GUI's buttons
// cover what lies under them, so the screens below take no press while a video plays.
//
// The ad module makes one, on an object of its own that survives scene loads, the first time it shows a
// video; it draws nothing while no video plays.
#include "platform/engine/Registry.h"

namespace gui {
class Gui;
}

namespace ads {

class VideoOverlay : public engine::Component {
 public:
  static constexpr const char* kCloseCaption = "CLOSE";

  void OnGui(gui::Gui& gui) override;

  // Where the overlay puts its parts on a screen of this size (pixels), for the front end's tests.
  struct Layout {
    float closeX, closeY, closeWidth, closeHeight;
  };
  static Layout LayoutFor(float screenWidth, float screenHeight);

  static void Describe(engine::TypeBuilder<VideoOverlay>& b) { b.ExecutionOrder(10000); }
};

}  // namespace ads
