#pragma once
// How a body moves.

namespace physics {

// kStatic: a collider with no rigid body; moved only by setting its pose, never by the simulation.
// kKinematic: moved only by its pose, but pushes dynamic bodies as it moves (infinite mass).
// kDynamic: moved by the simulation (gravity, contacts, forces).
enum class Motion { kStatic, kKinematic, kDynamic };

}  // namespace physics
