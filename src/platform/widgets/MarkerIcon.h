#pragma once
// The shape the front end draws for a minimap marker.
namespace widgets {

enum class MarkerIcon {
  kDot,
  kArrow,  // points along the marked object's heading (MinimapBlip::rotation)
  kSquare,
};

}  // namespace widgets
