/*
 * Registers the light component and the names of its kinds, and keeps each light in the
 * RenderModule's list from its activation until its deactivation.
 */
#include "platform/render/Light.h"

#include "platform/engine/Engine.h"
#include "platform/render/RenderModule.h"

namespace render {

[[maybe_unused]] static const bool kLightKindNames = engine::RegisterEnum<LightKind>(
    {{"Directional", LightKind::Directional}, {"Point", LightKind::Point}, {"Spot", LightKind::Spot}});
LONGSHOT_REGISTER(Light);

void Light::OnActivate() {
  engine().Get<RenderModule>().Add(*this);
}
void Light::OnDeactivate() {
  engine().Get<RenderModule>().Remove(*this);
}

}  // namespace render
