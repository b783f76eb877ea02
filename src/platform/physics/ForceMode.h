#pragma once
// How a force given to a dynamic body is applied.

namespace physics {

// kForce: a continuous force (N) acting over the next step; kAcceleration: the same scaled by the mass.
// kImpulse: an instant change of momentum (N·s); kVelocityChange: the same scaled by the mass.
// For torques the mass is the body's world inertia tensor.
enum class ForceMode { kForce, kImpulse, kVelocityChange, kAcceleration };

}  // namespace physics
