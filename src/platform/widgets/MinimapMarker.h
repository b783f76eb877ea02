#pragma once
// Puts its object on the minimap (an enemy's mark).
//
// A marker shows exactly while it is enabled on an object active in the hierarchy: it registers with the
// engine's MinimapRegistry on activation and leaves it on deactivation, which every disabling, hiding and
// destruction passes through. An enemy template may carry it switched off; switching it on marks the
// enemy. The marker's place on the map is its object's world position; its heading is the object's yaw.
#include "platform/engine/Registry.h"
#include "platform/widgets/MarkerIcon.h"

namespace widgets {

class MinimapMarker : public engine::Component {
 public:
  math::Color color{0.9f, 0.15f, 0.1f, 1};
  MarkerIcon icon = MarkerIcon::kDot;
  float size = 8;  // authored pixels (scaled with the canvas like font sizes)

  void OnActivate() override;
  void OnDeactivate() override;

  static void Describe(engine::TypeBuilder<MinimapMarker>& b) {
    b.Field("color", &MinimapMarker::color)
        .Field("icon", &MinimapMarker::icon)
        .Field("size", &MinimapMarker::size);
  }
};

}  // namespace widgets
