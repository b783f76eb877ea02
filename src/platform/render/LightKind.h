#pragma once
namespace render {

enum class LightKind {
  Directional,  // parallel rays along the object's forward; range and position ignored
  Point,        // from the object's position, fading to nothing at `range`
  Spot,         // a Point light limited to a cone of `spotAngle` degrees (full angle) around forward
};

}  // namespace render
