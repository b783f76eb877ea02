#pragma once
// One material of a weapon model, named by its renderer and its place in that renderer's list. Materials
// are values inside their Renderer, so the weapon keeps where a material is rather than its address.
#include "platform/engine/Registry.h"
#include "platform/render/Renderer.h"

namespace game {

struct WeaponMaterial {
  engine::Ref<render::Renderer> renderer;
  int index = 0;

  // The material, or nullptr once the renderer is gone or its list no longer has that place.
  render::Material* Get() const {
    render::Renderer* r = renderer.Get();
    if (!r || index < 0 || index >= static_cast<int>(r->materials.size())) return nullptr;
    return &r->materials[static_cast<std::size_t>(index)];
  }

  static void Describe(engine::TypeBuilder<WeaponMaterial>& b) {
    b.Field("renderer", &WeaponMaterial::renderer).Field("index", &WeaponMaterial::index);
  }
};

}  // namespace game
