/*
 * Hands SphereCollider to LONGSHOT_REGISTER; the collider's own code is in its header.
 */
#include "platform/physics/SphereCollider.h"

namespace physics {

LONGSHOT_REGISTER(SphereCollider);

}  // namespace physics
