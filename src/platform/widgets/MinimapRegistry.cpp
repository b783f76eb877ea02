/*
 * Keeps the marker list, where adding a marker twice or removing an absent one changes nothing.
 */
#include "platform/widgets/MinimapRegistry.h"

#include <algorithm>

namespace widgets {

void MinimapRegistry::Add(MinimapMarker& marker) {
  if (std::find(markers_.begin(), markers_.end(), &marker) == markers_.end()) markers_.push_back(&marker);
}

void MinimapRegistry::Remove(MinimapMarker& marker) {
  std::erase(markers_, &marker);
}

}  // namespace widgets
