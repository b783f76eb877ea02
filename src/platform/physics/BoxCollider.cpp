/*
 * Registers the box collider with the engine; its behaviour comes from Collider.
 */
#include "platform/physics/BoxCollider.h"

namespace physics {

LONGSHOT_REGISTER(BoxCollider);

}  // namespace physics
