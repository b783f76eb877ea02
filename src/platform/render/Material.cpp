/*
 * Finds a material's colours by scanning its list from the front for an exact name, so if a name
 * occurs twice, the first entry is the one read and written. DefineColor is the one method here
 * that grows the list.
 */
#include "platform/render/Material.h"

namespace render {

[[maybe_unused]] static const bool kBlendModeNames =
    engine::RegisterEnum<BlendMode>({{"Opaque", BlendMode::Opaque},
                                     {"Transparent", BlendMode::Transparent},
                                     {"Additive", BlendMode::Additive}});
LONGSHOT_REGISTER(MaterialColor);
LONGSHOT_REGISTER(Material);

bool Material::HasProperty(std::string_view property) const {
  for (const auto& c : colors)
    if (c.name == property) return true;
  return false;
}

std::optional<math::Color> Material::GetColor(std::string_view property) const {
  for (const auto& c : colors)
    if (c.name == property) return c.value;
  return std::nullopt;
}

bool Material::SetColor(std::string_view property, const math::Color& color) {
  for (auto& c : colors)
    if (c.name == property) {
      c.value = color;
      return true;
    }
  return false;
}

void Material::DefineColor(std::string_view property, const math::Color& color) {
  // SetColor returns false just when no entry matched, so this append cannot duplicate a name.
  if (!SetColor(property, color)) colors.push_back(MaterialColor{std::string(property), color});
}

}  // namespace render
