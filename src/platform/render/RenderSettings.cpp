/*
 * Hands the component's light and fog fields to the RenderModule in one assignment.
 */
#include "platform/render/RenderSettings.h"

#include "platform/engine/Engine.h"
#include "platform/render/RenderModule.h"

namespace render {

LONGSHOT_REGISTER(RenderSettings);

void RenderSettings::Apply() {
  // The whole Environment is replaced, so a member not named here would return to its default.
  engine().Get<RenderModule>().environment = Environment{.ambientColor = ambientColor,
                                                         .ambientIntensity = ambientIntensity,
                                                         .fog = fog,
                                                         .fogColor = fogColor,
                                                         .fogDensity = fogDensity};
}

}  // namespace render
