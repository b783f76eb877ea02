#pragma once
// NoiseEvents: the engine module through which shots are heard. The player's weapon reports each shot
// that is not silent; every NpcAi enabled on an active object is listening and decides by distance.
//
//   fps::NoiseEvents::ReportShot(engine(), muzzlePosition, 60);   // from the weapon's shot
//
// NpcAi adds itself in OnActivate and removes itself in OnDeactivate, so a report reaches exactly the
// enemies that are switched on. Reports are delivered at once, in the order the listeners joined.
#include <cstdint>
#include <vector>

#include "platform/engine/Module.h"
#include "platform/math/Math.h"

namespace engine {
class Engine;
}

namespace fps {

class NpcAi;

class NoiseEvents : public engine::Module {
 public:
  explicit NoiseEvents(engine::Engine& engine);

  // A shot at `position` audible within `radius` metres.
  void Shot(const math::Vec3& position, float radius);
  // The same through the engine's module (created on first use).
  static void ReportShot(engine::Engine& engine, const math::Vec3& position, float radius);

  void Listen(NpcAi& npc);
  void Unlisten(NpcAi& npc);
  std::size_t listenerCount() const { return listeners_.size(); }
  // A new number for every enemy switched on, in that order: the far ones spread their thinking by it,
  // the same way in every run of a level.
  std::uint32_t NextThinkSlot() { return nextThinkSlot_++; }
  int shotsReported = 0;

 private:
  std::vector<NpcAi*> listeners_;
  std::uint32_t nextThinkSlot_ = 0;
};

}  // namespace fps
