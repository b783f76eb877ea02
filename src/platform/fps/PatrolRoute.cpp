/*
 * Turns a list of markers into positions and a walking order. The route keeps no walker's
 * progress: index and direction belong to the caller, so several walkers can share one route, and
 * lookups go through WaypointPosition, which reads the marker's position afresh.
 */
#include "platform/fps/PatrolRoute.h"

#include <limits>

namespace fps {

LONGSHOT_REGISTER(PatrolRoute);

void PatrolRoute::Describe(engine::TypeBuilder<PatrolRoute>& b) {
  b.Field("waypoints", &PatrolRoute::waypoints)
      .Field("pingPong", &PatrolRoute::pingPong)
      .Field("waitTime", &PatrolRoute::waitTime);
}

void PatrolRoute::OnCreate() {
  if (!waypoints.empty()) return;
  const engine::GameObject& self = gameObject();
  for (std::size_t i = 0; i < self.childCount(); ++i)
    waypoints.emplace_back(self.child(i));
}

std::optional<math::Vec3> PatrolRoute::WaypointPosition(int index) const {
  if (index < 0 || index >= count()) return std::nullopt;
  const engine::GameObject* point = waypoints[static_cast<std::size_t>(index)].Get();
  if (!point) return std::nullopt;
  return point->transform().position();
}

int PatrolRoute::Next(int index, int& direction) const {
  const int n = count();
  if (n == 0) return -1;
  if (direction != 1 && direction != -1) direction = 1;
  int i = index;
  // At most two passes over the route: enough to turn at both ends of a ping-pong route.
  for (int step = 0; step < 2 * n + 1; ++step) {
    int next = i + direction;
    if (next < 0 || next >= n) {
      // With three waypoints, ping-pong and direction 1, index 2 steps to 3, out of range, so
      // direction becomes -1 and next is 1; without ping-pong it wraps to 0. A lone waypoint takes
      // the wrap, since turning round would leave the route again.
      if (pingPong && n > 1) {
        direction = -direction;
        next = i + direction;
      } else {
        next = next < 0 ? n - 1 : 0;
      }
    }
    i = next;
    if (WaypointPosition(i)) return i;
  }
  return -1;
}

int PatrolRoute::Nearest(const math::Vec3& position) const {
  int best = -1;
  float bestDistance = std::numeric_limits<float>::infinity();
  for (int i = 0; i < count(); ++i)
    if (auto p = WaypointPosition(i)) {
      const float d = glm::length(*p - position);
      if (d < bestDistance) {
        bestDistance = d;
        best = i;
      }
    }
  return best;
}

}  // namespace fps
