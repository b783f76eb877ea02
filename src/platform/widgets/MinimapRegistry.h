#pragma once
// The minimap markers that show, per engine: markers register here (not with a view) so that a marker
// activated before the minimap exists, or while it is hidden, is on the map as soon as the map shows.
//
// Markers are kept in the order they registered; a marker registers at most once. Every registered
// marker is alive and enabled on an active object (MinimapMarker leaves in OnDeactivate).
#include <span>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Module.h"

namespace widgets {

class MinimapMarker;

class MinimapRegistry : public engine::Module {
 public:
  explicit MinimapRegistry(engine::Engine&) { markers_.reserve(64); }

  void Add(MinimapMarker& marker);
  void Remove(MinimapMarker& marker);
  std::span<MinimapMarker* const> markers() const { return markers_; }

 private:
  std::vector<MinimapMarker*> markers_;
};

}  // namespace widgets
