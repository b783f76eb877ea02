#pragma once
// NPCEnemey: on every enemy template. It registers the enemy with the population in its before-first-tick
// step and reports the death: Dead() is wired in the template to the death event of the enemy's
// DamageReceiver (raised once).
//
// Dead(): EnemyManager::instance->EnemyDead(own object); in game mode 1 ("GameMode" 1) every kill also
// adds 10 to the stored cash and shows "You got 10 cash" for 2 seconds.
#include "platform/engine/Registry.h"

namespace game {

class NPCEnemey : public engine::Component {
 public:
  // The kill bonus of game mode 1; the message spells the amount.
  static constexpr int kKillCash = 10;
  static constexpr float kKillMessageSeconds = 2;

  void OnStart() override;
  void Dead();

  static void Describe(engine::TypeBuilder<NPCEnemey>& b) { b.Op("Dead", &NPCEnemey::Dead); }
};

}  // namespace game
