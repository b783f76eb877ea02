#include "platform/fps/NoiseEvents.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/fps/NpcAi.h"

namespace fps {

NoiseEvents::NoiseEvents(engine::Engine& /*engine*/) {}

void NoiseEvents::Shot(const math::Vec3& position, float radius) {
  ++shotsReported;
  // By index: a listener's reaction never joins or leaves the list, but stay safe if one day it does.
  for (std::size_t i = 0; i < listeners_.size(); ++i)
    listeners_[i]->HearShot(position, radius);
}

void NoiseEvents::ReportShot(engine::Engine& engine, const math::Vec3& position, float radius) {
  engine.Get<NoiseEvents>().Shot(position, radius);
}

void NoiseEvents::Listen(NpcAi& npc) {
  if (std::find(listeners_.begin(), listeners_.end(), &npc) == listeners_.end()) listeners_.push_back(&npc);
}

void NoiseEvents::Unlisten(NpcAi& npc) {
  std::erase(listeners_, &npc);
}

}  // namespace fps
