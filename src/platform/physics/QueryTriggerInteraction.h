#pragma once
// Whether a query reports trigger volumes.
namespace physics {

// kUseGlobal follows PhysicsModule::queriesHitTriggers (true unless changed: shots and blasts reach
// trigger volumes, as the game's hit rules expect); the World itself has no such setting, and a query made
// on it directly passes over triggers unless it asks for kCollide. kIgnore passes over triggers; kCollide
// reports them.
enum class QueryTriggerInteraction { kUseGlobal, kIgnore, kCollide };

}  // namespace physics
