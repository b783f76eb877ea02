#pragma once
// Whether a query made through the PhysicsModule reports trigger volumes.
namespace physics {

// kUseGlobal follows PhysicsModule::queriesHitTriggers (true unless changed: shots and blasts reach
// trigger volumes, as the game's hit rules expect); kIgnore passes over triggers; kCollide reports them.
enum class QueryTriggerInteraction { kUseGlobal, kIgnore, kCollide };

}  // namespace physics
