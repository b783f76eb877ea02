// The `kill` step: lethal damage through the same path a shot takes.
//
//   {"kill": "#EnemyManager", "count": 2}   the first 2 registered enemies (all of them without a count or
//                                           when it exceeds the registry); each gets one player shot of its
//                                           remaining hit points + 1 on its Character damage receiver, from
//                                           the player's camera when there is a player
//   {"kill": "#PlayerController"}           one hit of the player's health + maximum health + 1 (lethal
//                                           whatever armour or healing the frame brings) from in front
// An inert enemy (its receiver still switched off) takes no damage, as for a real shot: the step changes
// nothing then, and says so in the log.
#include <nlohmann/json.hpp>
#include "app/headless/ScenarioRunner.h"
#include "level/EnemyManager.h"
#include "platform/engine/Log.h"
#include "platform/fps/DamageKind.h"
#include "platform/fps/DamageReceiver.h"
#include "platform/fps/PlayerController.h"

namespace headless {

using engine::Json;

namespace {

fps::DamageReceiver* CharacterReceiver(engine::GameObject& enemy) {
  if (auto* r = fps::DamageReceiver::Find(enemy, fps::DamageKind::Character)) return r;
  for (auto* r : enemy.GetComponentsInChildren<fps::DamageReceiver>(true))
    if (r->kind == fps::DamageKind::Character) return r;
  return nullptr;
}

void KillEnemies(ScenarioRunner& r, game::EnemyManager& manager, std::size_t count) {
  auto* player = r.engine().FindFirst<fps::PlayerController>();
  std::vector<engine::Ref<engine::GameObject>> targets;
  for (auto& e : manager.activeEnemies)
    if (e && targets.size() < count) targets.push_back(e);
  for (auto& ref : targets) {
    engine::GameObject* enemy = ref.Get();
    if (!enemy) continue;  // died of an earlier kill's blast
    fps::DamageReceiver* receiver = CharacterReceiver(*enemy);
    if (!receiver) {
      engine::Log::Warning("kill: '" + enemy->Path() + "' has no Character damage receiver");
      continue;
    }
    if (!receiver->IsActiveAndEnabled()) {
      engine::Log::Info("kill: '" + enemy->Path() + "' is inert (its damage receiver is switched off)");
      continue;
    }
    math::Vec3 at = enemy->transform().position();
    math::Vec3 from = player ? player->transform().position() : at - math::Vec3(0, 0, 10);
    math::Vec3 dir = glm::length(at - from) > 1e-4f ? glm::normalize(at - from) : math::kForward;
    receiver->ApplyDamage(receiver->hitPoints + 1.0f, dir, from, player ? &player->gameObject() : nullptr,
                          /*fromPlayer=*/true, /*explosion=*/false);
  }
}

}  // namespace

void RegisterLevelSteps() {
  ScenarioRunner::StepKinds()["kill"] = [](ScenarioRunner& r, const Json& step, int index, bool run) {
    OnlyKeys(step, {"kill", "count"}, "kill");
    if (!step["kill"].is_string())
      throw BadInput("\"kill\" takes \"#EnemyManager\" or \"#PlayerController\"");
    if (step.contains("count") && (!step["count"].is_number_integer() || step["count"].get<long long>() < 0))
      throw BadInput("\"count\" of a kill step is a whole number >= 0");
    if (!run) return;
    Resolved target = r.targets().Resolve(step["kill"]);
    if (!target.found) {
      r.AddFailure({index, "kill", step["kill"], target.missing});
      return;
    }
    if (auto* manager = dynamic_cast<game::EnemyManager*>(target.component)) {
      std::size_t count =
          step.contains("count") ? step["count"].get<std::size_t>() : manager->activeEnemies.size();
      KillEnemies(r, *manager, count);
    } else if (auto* player = dynamic_cast<fps::PlayerController*>(target.component)) {
      math::Vec3 at = player->transform().position();
      player->ApplyDamage(player->health + player->maximumHealth + 1.0f,
                          at + player->transform().forward() * 10.0f);
    } else {
      throw BadInput("\"kill\" takes \"#EnemyManager\" or \"#PlayerController\", got '" +
                     TargetText(step["kill"]) + "'");
    }
  };
}

}  // namespace headless
