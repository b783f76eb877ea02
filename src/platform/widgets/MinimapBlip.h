#pragma once
// One marker as the minimap shows it this frame: what the front end draws.
#include "platform/engine/Ref.h"
#include "platform/math/Math.h"
#include "platform/widgets/MarkerIcon.h"

namespace widgets {

class MinimapMarker;

struct MinimapBlip {
  engine::Ref<MinimapMarker> marker;
  // Pixels relative to the minimap's rectangle: origin its top-left corner, y down; the player is at the
  // rectangle's centre.
  math::Vec2 position{0, 0};
  math::Color color{};
  MarkerIcon icon = MarkerIcon::kDot;
  float size = 0;        // screen pixels (the marker's authored size times the canvas scale)
  float rotation = 0;    // degrees clockwise from the map's up, the marked object's heading
  float distance = 0;    // metres from the player, on the ground plane
  bool clamped = false;  // out of range, drawn on the edge at its bearing
};

}  // namespace widgets
