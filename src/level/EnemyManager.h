#pragma once
// EnemyManager: the registry of the living enemies of a gameplay scene, their activation and the
// victory rule.
//
// - OnCreate publishes it as `instance`.
// - EnemySpawned(enemy) appends to `activeEnemies` (no duplicate check); NPCEnemey does it in its
//   before-first-tick step.
// - EnemyDead(enemy) removes the enemy if it is registered, then, when the registry is empty, schedules
//   the level-complete end `waitTimeForVictory` seconds later. Mines call it with their own object
//   whether or not it was registered: one that blows while enemies remain changes nothing. The death
//   that empties the registry is handed to the bullet camera (BulletCamera::LastKill) once the end is
//   scheduled.
// - ActivateAllEnemies() starts one activation sequence (ActiveTheEnemies): after 0.5 scaled seconds it
//   switches on the NPC AI, damage receiver, NPC attack and minimap marker components of every
//   registered enemy. Enemies spawned in one frame register in that frame's start pass, well before the
//   half second is over, so one sequence started after spawning switches them all on. Sequences that
//   find enemies already switched on change nothing.
// - InstantiateEnemies(n) creates n enemies at random entries of `enemyInsPoints` (position only) and
//   switches them on at once.
#include <cstdint>
#include <optional>
#include <vector>

#include "level/EnemySkill.h"
#include "platform/engine/Registry.h"

namespace game {

class EnemyManager : public engine::Component {
 public:
  static engine::Ref<EnemyManager> instance;

  // Seconds between the last kill and the level-complete screen.
  float waitTimeForVictory = 5;
  // The living enemies, in registration order.
  std::vector<engine::Ref<engine::GameObject>> activeEnemies;
  // The enemy InstantiateEnemies creates.
  engine::TemplateRef enemyTemplate;
  std::vector<engine::Ref<engine::GameObject>> enemyInsPoints;
  // Not read by any step.
  int maxEnemies = 0;

  static constexpr float kActivationDelay = 0.5f;

  void OnCreate() override;

  void ActivateAllEnemies();
  void EnemySpawned(engine::GameObject* enemy);
  void EnemyDead(engine::GameObject* enemy);
  void InstantiateEnemies(int value);

  // Switches on the four components that bring an enemy to life (those it carries): NpcAi, DamageReceiver,
  // NpcAttacker and MinimapMarker, each the first on the enemy or below it. The stored skill (EnemySkill)
  // is applied first; a caller that switches on many passes the skill it read once.
  static void SwitchOn(engine::GameObject& enemy) { SwitchOn(enemy, EnemySkill::FromStore()); }
  static void SwitchOn(engine::GameObject& enemy, const std::optional<EnemySkill>& skill);

  static void Describe(engine::TypeBuilder<EnemyManager>& b) {
    b.Field("waitTimeForVictory", &EnemyManager::waitTimeForVictory)
        .Field("activeEnemies", &EnemyManager::activeEnemies)
        .Field("enemyTemplate", &EnemyManager::enemyTemplate)
        .Field("enemyInsPoints", &EnemyManager::enemyInsPoints)
        .Field("maxEnemies", &EnemyManager::maxEnemies);
    b.Op("ActivateAllEnemies", &EnemyManager::ActivateAllEnemies)
        .Op("EnemySpawned", &EnemyManager::EnemySpawned)
        .Op("EnemyDead", &EnemyManager::EnemyDead)
        .Op("InstantiateEnemies", &EnemyManager::InstantiateEnemies);
  }

 private:
  engine::Sequence ActiveTheEnemies();
  // The frame the last activation sequence was started in, while it waits.
  std::uint64_t activationFrame_ = 0;
  bool activationPending_ = false;
};

}  // namespace game
