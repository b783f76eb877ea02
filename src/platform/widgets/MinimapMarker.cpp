/*
 * Makes the marker component and its icon names known to the engine, and lists each marker in the
 * engine's MinimapRegistry from activation to deactivation.
 */
#include "platform/widgets/MinimapMarker.h"

#include "platform/engine/Engine.h"
#include "platform/widgets/MinimapRegistry.h"

namespace widgets {

[[maybe_unused]] static const bool kMarkerIconNames = engine::RegisterEnum<MarkerIcon>({
    {"Dot", MarkerIcon::kDot},
    {"Arrow", MarkerIcon::kArrow},
    {"Square", MarkerIcon::kSquare},
});

LONGSHOT_REGISTER(MinimapMarker);

void MinimapMarker::OnActivate() {
  engine().Get<MinimapRegistry>().Add(*this);
}

void MinimapMarker::OnDeactivate() {
  engine().Get<MinimapRegistry>().Remove(*this);
}

}  // namespace widgets
