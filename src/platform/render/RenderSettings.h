#pragma once
// A scene's ambient light and fog, copied into the RenderModule's Environment when the component is
// activated (a scene file carries one; the last one activated wins). Deactivating it leaves the values.
//
// Content: {"type": "RenderSettings", "fog": true, "fogColor": [0.6, 0.6, 0.7], "fogDensity": 0.02}
#include "platform/engine/Registry.h"
#include "platform/render/Environment.h"

namespace render {

class RenderSettings : public engine::Component {
 public:
  math::Color ambientColor = Environment{}.ambientColor;
  float ambientIntensity = Environment{}.ambientIntensity;
  bool fog = Environment{}.fog;
  math::Color fogColor = Environment{}.fogColor;
  float fogDensity = Environment{}.fogDensity;

  // Copies the fields into the module's Environment (also usable after changing them at run time).
  void Apply();
  void OnActivate() override { Apply(); }

  static void Describe(engine::TypeBuilder<RenderSettings>& b) {
    b.Field("ambientColor", &RenderSettings::ambientColor)
        .Field("ambientIntensity", &RenderSettings::ambientIntensity)
        .Field("fog", &RenderSettings::fog)
        .Field("fogColor", &RenderSettings::fogColor)
        .Field("fogDensity", &RenderSettings::fogDensity);
    b.Op("Apply", &RenderSettings::Apply);
  }
};

}  // namespace render
