#pragma once
// What an NpcAi is doing.
namespace fps {

enum class NpcState {
  Idle,    // no route: stands where it is until it notices the player
  Patrol,  // walks its PatrolRoute
  Chase,   // runs toward where it last saw (or heard) the player
  Attack,  // stands within attack range with the player in sight and fires through its NpcAttacker
  Search,  // lost the player: waits at the last known position, then goes back to its route
  Dead,    // its DamageReceiver died: it stays still for good
};

}  // namespace fps
