/*
 * Links one enemy's life to the level's bookkeeping: it reports its object to the EnemyManager at
 * the start and again on death. After the death report, the last attacker recorded by the
 * DamageReceiver decides whether the kill earns a bonus.
 */
#include "level/NPCEnemey.h"

#include "foundations/PlayerPrefsManager.h"
#include "level/EnemyManager.h"
#include "level/GameStateManager.h"
#include "platform/engine/Log.h"
#include "platform/fps/DamageReceiver.h"
#include "platform/fps/NpcAi.h"

namespace game {

void NPCEnemey::OnStart() {
  if (EnemyManager::instance)
    EnemyManager::instance->EnemySpawned(&gameObject());
  else
    engine::Log::Error(
        "NPCEnemey " + gameObject().Path() +
        ": the scene has no EnemyManager; the enemy is not registered and its death wins nothing");
}

void NPCEnemey::Dead() {
  if (EnemyManager::instance) EnemyManager::instance->EnemyDead(&gameObject());
  // A kill by the player's squad (an NPC of the player's side) counts toward the victory above but pays
  // no kill bonus.
  const auto* receiver = gameObject().GetComponent<fps::DamageReceiver>();
  // A missing receiver or attacker leaves killer null, which counts as a non-squad kill and still
  // pays in mode 1. So does a killer whose NpcAi has faction 0.
  const engine::GameObject* killer = receiver ? receiver->lastAttacker.Get() : nullptr;
  const auto* killerAi = killer ? killer->GetComponent<fps::NpcAi>() : nullptr;
  const bool bySquad = killerAi && killerAi->faction != 0;
  if (PlayerPrefsManager::GetGameMode() == 1 && !bySquad) {
    PlayerPrefsManager::SetCash(kKillCash);
    if (GameStateManager::instance)
      GameStateManager::instance->SetObjectiveInGameplay("You got 10 cash", kKillMessageSeconds);
  }
}

LONGSHOT_REGISTER(NPCEnemey);

}  // namespace game
