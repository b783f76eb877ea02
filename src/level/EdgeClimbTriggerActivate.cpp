/*
 * Registers the component with the engine; its behaviour is inline in the header.
 */
#include "level/EdgeClimbTriggerActivate.h"

namespace game {

LONGSHOT_REGISTER(EdgeClimbTriggerActivate);

}  // namespace game
