#pragma once
// A light source. It lights the scene exactly while enabled on an object active in the hierarchy; the
// RenderModule lists it for the front end during that time. An intensity of 0 or less lights nothing.
//
// Content: {"type": "Light", "kind": "Spot", "color": [1, 0.9, 0.8], "intensity": 2, "range": 25,
//           "spotAngle": 40, "shadows": false}
#include "platform/engine/Registry.h"
#include "platform/math/Math.h"
#include "platform/render/LightKind.h"

namespace render {

class Light : public engine::Component {
 public:
  LightKind kind = LightKind::Point;
  math::Color color;
  float intensity = 1;
  float range = 10;
  float spotAngle = 30;
  bool shadows = false;

  void OnActivate() override;
  void OnDeactivate() override;

  static void Describe(engine::TypeBuilder<Light>& b) {
    b.Field("kind", &Light::kind)
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("range", &Light::range)
        .Field("spotAngle", &Light::spotAngle)
        .Field("shadows", &Light::shadows);
  }
};

}  // namespace render
