/*
 * Registers the component and the names its two enum values go by as text.
 */
#include "level/ExplosiveEnemy.h"

namespace game {

[[maybe_unused]] static const bool kTypeNames = engine::RegisterEnum<ExplosiveEnemy::Type>(
    {{"Barrel", ExplosiveEnemy::Type::Barrel}, {"Mine", ExplosiveEnemy::Type::Mine}});

LONGSHOT_REGISTER(ExplosiveEnemy);

}  // namespace game
