#include "level/NPCEnemey.h"

#include "foundations/PlayerPrefsManager.h"
#include "level/EnemyManager.h"
#include "level/GameStateManager.h"
#include "platform/engine/Log.h"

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
  if (PlayerPrefsManager::GetGameMode() == 1) {
    PlayerPrefsManager::SetCash(kKillCash);
    if (GameStateManager::instance)
      GameStateManager::instance->SetObjectiveInGameplay("You got 10 cash", kKillMessageSeconds);
  }
}

LONGSHOT_REGISTER(NPCEnemey);

}  // namespace game
