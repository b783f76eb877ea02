#pragma once
// A visible primitive: one mesh drawn with the object's world placement, with one or more materials.
//
// Visible exactly while the component is enabled on an object active in the hierarchy (enable and
// disable it through Component::SetEnabled); the RenderModule lists it for the front end during that time.
// The front end draws the mesh once per material, in list order (a second material is an overlay pass).
//
// Content: {"type": "Renderer", "mesh": "Cube", "castShadows": true, "materials": [MATERIAL, ...]}
#include <vector>

#include "platform/engine/Registry.h"
#include "platform/render/Material.h"
#include "platform/render/MeshKind.h"

namespace render {

class Renderer : public engine::Component {
 public:
  MeshKind mesh = MeshKind::Cube;
  std::vector<Material> materials{Material{}};
  bool castShadows = true;

  // The first material, or nullptr when the list is empty.
  Material* material() { return materials.empty() ? nullptr : &materials.front(); }
  const Material* material() const { return materials.empty() ? nullptr : &materials.front(); }

  void OnActivate() override;
  void OnDeactivate() override;

  static void Describe(engine::TypeBuilder<Renderer>& b) {
    b.Field("mesh", &Renderer::mesh)
        .Field("materials", &Renderer::materials)
        .Field("castShadows", &Renderer::castShadows);
  }
};

}  // namespace render
