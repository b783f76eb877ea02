#pragma once
// Damageable: anything a blast, an NPC's shot or a projectile can damage by a plain amount.
//
// The framework's explosions and NPC attacks reach game objects they cannot name (the game's land mine)
// through this interface: a component that derives from engine::Component and from Damageable is found
// with GetComponent<Damageable>(). DamageReceiver implements it; so may the game's own damage takers.
namespace fps {

class Damageable {
 public:
  virtual ~Damageable() = default;
  // Takes `damage` (what it does with the amount is the taker's).
  virtual void ApplyDamage(float damage) = 0;
};

}  // namespace fps
