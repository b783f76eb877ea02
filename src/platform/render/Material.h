#pragma once
// A material: a value owned by its Renderer (no sharing, so a weapon tinting its model never tints another
// copy of the same template). Its colour properties are the set the content gives it; a property the
// material does not have is left alone by SetColor, the way a shader without that property ignores it.
//
// Content: {"name": "MuzzleFlash", "blend": "Additive", "colors": [{"name": "_TintColor", "value": [1, 1, 1,
// 0.5]}]} Without "colors" a material has one property, "_Color", white. {"name": "Brick", "texture":
// "brick", "colors": [...]} paints a surface over the colour; "haze": 0.3 lets a third of the fog over it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Registry.h"
#include "platform/math/Math.h"
#include "platform/render/BlendMode.h"
#include "platform/render/MaterialColor.h"

namespace render {

struct Material {
  static constexpr const char* kMainColor = "_Color";

  std::string name = "Default";
  BlendMode blend = BlendMode::Opaque;
  std::vector<MaterialColor> colors{{kMainColor, math::Color{}}};
  // The surface painted over the colour ("brick", "plaster", "concrete", "asphalt", "sand", "corrugated",
  // "wood", "window", "grass", "metal", "tiles"); empty: the plain colour. The front end builds each
  // surface the first time it is drawn and keeps the colour as the surface's mean.
  std::string texture;
  // How much of the scene's haze (its fog, not the fade into the horizon at the far clip) lies over the
  // material: 1 all of it. People take less, so that a uniform still reads dark against a dark wall at a
  // sniper's range, where the haze lifts every colour toward the sky's.
  float haze = 1;

  bool HasProperty(std::string_view property) const;
  // The property's colour, or nothing when the material has no such property.
  std::optional<math::Color> GetColor(std::string_view property) const;
  // Writes an existing property; returns false (and changes nothing) when there is no such property.
  bool SetColor(std::string_view property, const math::Color& color);
  // Writes the property, adding it first when missing (code that builds materials at run time).
  void DefineColor(std::string_view property, const math::Color& color);

  static void Describe(engine::TypeBuilder<Material>& b) {
    b.Field("name", &Material::name)
        .Field("blend", &Material::blend)
        .Field("colors", &Material::colors)
        .Field("texture", &Material::texture)
        .Field("haze", &Material::haze);
  }
};

}  // namespace render
