#include "level/EnemyManager.h"

#include "level/WaveSurvival.h"

#include <algorithm>

#include "level/BulletCamera.h"
#include "level/EnemySkill.h"
#include "level/GameStateManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/fps/DamageReceiver.h"
#include "platform/fps/NpcAi.h"
#include "platform/fps/NpcAttacker.h"
#include "platform/widgets/MinimapMarker.h"

namespace game {

engine::Ref<EnemyManager> EnemyManager::instance;

void EnemyManager::OnCreate() {
  instance = this;
}

void EnemyManager::ActivateAllEnemies() {
  // Two sequences started in one frame end in one frame and switch on the same enemies: the second would
  // only redo the first's work (for every enemy, so spawning enemies one call at a time cost the square
  // of their number).
  const std::uint64_t frame = engine().time().frameCount;
  if (activationPending_ && activationFrame_ == frame) return;
  activationPending_ = true;
  activationFrame_ = frame;
  StartSequence("ActiveTheEnemies", ActiveTheEnemies());
}

engine::Sequence EnemyManager::ActiveTheEnemies() {
  const std::uint64_t startedIn = engine().time().frameCount;
  co_await engine::WaitSeconds{kActivationDelay};
  if (activationFrame_ == startedIn) activationPending_ = false;
  // The store is read once for the whole population: nothing changes it between two enemies.
  const std::optional<EnemySkill> skill = EnemySkill::FromStore();
  // By index: switching a component on runs its OnActivate, which must not be able to invalidate the walk.
  for (std::size_t i = 0; i < activeEnemies.size(); ++i)
    if (engine::GameObject* enemy = activeEnemies[i].Get()) SwitchOn(*enemy, skill);
}

void EnemyManager::SwitchOn(engine::GameObject& enemy, const std::optional<EnemySkill>& skill) {
  // Each on the enemy's root object, else the first below it (templates may keep the gun or the marker on
  // a child).
  if (skill) skill->ApplyTo(enemy);
  if (auto* ai = enemy.GetComponentInChildren<fps::NpcAi>(true)) ai->ActivateAI();
  if (auto* receiver = enemy.GetComponentInChildren<fps::DamageReceiver>(true)) receiver->SetEnabled(true);
  if (auto* attacker = enemy.GetComponentInChildren<fps::NpcAttacker>(true)) attacker->SetEnabled(true);
  if (auto* marker = enemy.GetComponentInChildren<widgets::MinimapMarker>(true)) marker->SetEnabled(true);
}

void EnemyManager::EnemySpawned(engine::GameObject* enemy) {
  activeEnemies.emplace_back(enemy);
}

void EnemyManager::EnemyDead(engine::GameObject* enemy) {
  // This death emptied the registry (a mine's report, of an object never registered, empties nothing).
  bool lastKill = false;
  if (enemy) {
    auto it = std::find_if(activeEnemies.begin(), activeEnemies.end(),
                           [enemy](const engine::Ref<engine::GameObject>& e) { return e.Get() == enemy; });
    if (it != activeEnemies.end()) {
      activeEnemies.erase(it);
      lastKill = activeEnemies.empty();
    }
  }
  if (!activeEnemies.empty()) return;
  // In wave survival an emptied registry brings the next wave; only the last one ends the level.
  if (WaveSurvival* waves = WaveSurvival::Running(); waves && waves->WaveCleared()) return;
  if (GameStateManager::instance) {
    GameStateManager::instance->LevelCompleted(waitTimeForVictory);
    // After the end is scheduled: the moment runs inside the victory wait and never changes it.
    if (lastKill && BulletCamera::instance) BulletCamera::instance->LastKill(*enemy);
  } else
    engine::Log::Error("EnemyManager: the last enemy died in a scene without a GameStateManager");
}

void EnemyManager::InstantiateEnemies(int value) {
  if (value <= 0) return;
  if (enemyInsPoints.empty() || !enemyTemplate) {
    engine::Log::Error("EnemyManager " + gameObject().Path() +
                       ": InstantiateEnemies needs enemyTemplate and at least one of enemyInsPoints");
    return;
  }
  engine::Engine& eng = engine();
  const std::optional<EnemySkill> skill = EnemySkill::FromStore();
  for (int n = 0; n < value; ++n) {
    const int i = eng.random().Range(0, static_cast<int>(enemyInsPoints.size()));
    engine::GameObject* point = enemyInsPoints[static_cast<std::size_t>(i)].Get();
    if (!point) continue;
    if (engine::GameObject* enemy =
            eng.Instantiate(enemyTemplate, nullptr, point->transform().position(), math::Identity()))
      SwitchOn(*enemy, skill);
  }
}

LONGSHOT_REGISTER(EnemyManager);

}  // namespace game
