/*
 * Registers the mesh names and the Renderer type, and keeps the RenderModule's list of renderers
 * in step with activation.
 */
#include "platform/render/Renderer.h"

#include "platform/engine/Engine.h"
#include "platform/render/RenderModule.h"

namespace render {

[[maybe_unused]] static const bool kMeshKindNames =
    engine::RegisterEnum<MeshKind>({{"Cube", MeshKind::Cube},
                                    {"Sphere", MeshKind::Sphere},
                                    {"Capsule", MeshKind::Capsule},
                                    {"Cylinder", MeshKind::Cylinder},
                                    {"Plane", MeshKind::Plane},
                                    {"Quad", MeshKind::Quad}});
LONGSHOT_REGISTER(Renderer);

void Renderer::OnActivate() {
  engine().Get<RenderModule>().Add(*this);
}
void Renderer::OnDeactivate() {
  // The module holds a raw pointer to this component, so skipping this would leave it dangling
  // once the component is destroyed.
  engine().Get<RenderModule>().Remove(*this);
}

}  // namespace render
