#pragma once
// PatrolRoute: the waypoints an NpcAi walks in turn while it has not noticed the player.
//
// - `waypoints` left empty at creation are taken from the route object's children, in order (routes are
//   authored as a parent with one marker child per waypoint).
// - After the last waypoint the walk goes back to the first (`pingPong` false) or turns round and walks
//   the route backwards (`pingPong` true). An NPC waits `waitTime` scaled seconds at each waypoint.
// - Empty entries (a marker destroyed) are passed over.
//
// Content: {"type": "PatrolRoute", "waypoints": ["Routes/North/A", "Routes/North/B"], "pingPong": false,
//           "waitTime": 1}
#include <optional>
#include <vector>

#include "platform/engine/Registry.h"
#include "platform/math/Math.h"

namespace fps {

class PatrolRoute : public engine::Component {
 public:
  std::vector<engine::Ref<engine::GameObject>> waypoints;
  bool pingPong = false;
  float waitTime = 0;

  int count() const { return static_cast<int>(waypoints.size()); }
  // World position of waypoint `index`, or nothing for an index out of range or an empty entry.
  std::optional<math::Vec3> WaypointPosition(int index) const;
  // The waypoint after `index` for a walker going in `direction` (+1 or -1, turned at the ends of a
  // ping-pong route). Empty entries are skipped; -1 when the route has no usable waypoint.
  int Next(int index, int& direction) const;
  // The usable waypoint nearest to `position`, or -1.
  int Nearest(const math::Vec3& position) const;

  void OnCreate() override;

  static void Describe(engine::TypeBuilder<PatrolRoute>& b);
};

}  // namespace fps
