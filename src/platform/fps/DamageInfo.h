#pragma once
// One damage call made to a DamageReceiver: how much, from where and by what.
#include "platform/math/Math.h"

namespace engine {
class GameObject;
}
namespace physics {
class Rigidbody;
}

namespace fps {

struct DamageInfo {
  float amount = 0;
  // The direction of the attack (a shot's direction; zero for a blast). Not necessarily unit length.
  math::Vec3 direction{0, 0, 0};
  // Where the attack came from (the camera for the player's shots, the centre of a blast).
  math::Vec3 attackerPosition{0, 0, 0};
  // The attacking object (the player's weapon, an explosive), or none.
  engine::GameObject* attacker = nullptr;
  bool fromPlayer = false;
  bool explosion = false;
  // A body to push when this damage kills a character (a limb of a ragdoll), and the impulse along
  // `direction` it gets; none and 0 push nothing.
  physics::Rigidbody* body = nullptr;
  float bodyForce = 0;
};

}  // namespace fps
