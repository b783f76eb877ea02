#pragma once
// Key: the key of a hostage. A body tagged "Player" entering its trigger volume gives the key to `hostage`
// and hides the key's own object (so it is taken once).
#include "level/Hostage.h"
#include "platform/engine/Registry.h"

namespace game {

class Key : public engine::Component {
 public:
  // The hostage this key opens.
  engine::Ref<Hostage> hostage;

  void OnTriggerEnter(physics::Collider& other) override;

  static void Describe(engine::TypeBuilder<Key>& b) { b.Field("hostage", &Key::hostage); }
};

}  // namespace game
