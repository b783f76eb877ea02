/*
 * Registers the capsule collider with the engine; its behaviour comes from Collider.
 */
#include "platform/physics/CapsuleCollider.h"

namespace physics {

LONGSHOT_REGISTER(CapsuleCollider);

}  // namespace physics
