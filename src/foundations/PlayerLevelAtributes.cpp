/*
 * Registers the per-level spawn record so scene data can fill it.
 */
#include "foundations/PlayerLevelAtributes.h"

namespace game {

LONGSHOT_REGISTER(PlayerLevelAtributes);

}  // namespace game
