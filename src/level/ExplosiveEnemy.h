#pragma once
// ExplosiveEnemy: a marker tagging an object as an explosive barrel or mine. Nothing in the game reads
// the tag; it is kept for the designers and for tools.
#include "platform/engine/Registry.h"

namespace game {

class ExplosiveEnemy : public engine::Component {
 public:
  enum class Type { Barrel = 0, Mine = 1 };

  Type type = Type::Barrel;

  static void Describe(engine::TypeBuilder<ExplosiveEnemy>& b) { b.Field("type", &ExplosiveEnemy::type); }
};

}  // namespace game
