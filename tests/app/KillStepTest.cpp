/*
 * Checks the scenario step "kill" against three enemies built in memory. Play makes a fresh
 * session, adds the enemy template and the scene, runs one scenario and returns the exit code with
 * the report. A death passes from the receiver's onDeath to the enemy's Dead call, and the
 * scenarios read the outcome from the manager's activeEnemies.
 */
#include <gtest/gtest.h>

#include "app/headless/ScenarioRunner.h"
#include "platform/engine/Content.h"

namespace {

using engine::Json;

// Three enemies registered with the population; their receivers switched on or (as spawned) off.
std::pair<int, Json> Play(bool receiversOn, const std::string& scenario) {
  headless::SessionOptions options;
  options.dt = 0.1f;
  headless::Session session(options);
  auto& content = session.engine().content();
  Json foe = Json::parse(R"({"name": "Foe", "layer": 13, "components": [
      {"type": "NPCEnemey"},
      {"type": "DamageReceiver", "kind": "Character", "hitPoints": 80,
       "onDeath": [{"target": "Foe#NPCEnemey", "call": "Dead"}]}]})");
  // The index relies on the receiver being second in the component list above.
  foe["components"][1]["enabled"] = receiversOn;
  content.AddTemplate("Foe", foe);
  content.AddScene("Boot", Json::parse(R"({"objects": [
      {"name": "Enemies", "components": [{"type": "EnemyManager", "waitTimeForVictory": 5}]},
      {"template": "Foe", "name": "A"}, {"template": "Foe", "name": "B"}, {"template": "Foe", "name": "C"}]})"));
  headless::ScenarioRunner runner(session);
  Json report;
  int code = runner.Run(Json::parse(scenario), report);
  return {code, report};
}

TEST(KillStep, KillsTheFirstRegisteredEnemiesThroughTheirReceivers) {
  // Of A, B and C, a count of 2 leaves C. A count of 9 then takes the one left and is no error.
  auto [code, report] = Play(true, R"({"steps": [
      {"frames": 1},
      {"kill": "#EnemyManager", "count": 2},
      {"expect": {"field": {"#EnemyManager.activeEnemies": ["C"], "A#DamageReceiver.dead": true, "C#DamageReceiver.dead": false}}},
      {"kill": "#EnemyManager", "count": 9},
      {"expect": {"field": {"#EnemyManager.activeEnemies": []}}}
  ]})");
  EXPECT_EQ(code, 0) << report.dump(2);
}

TEST(KillStep, InertEnemiesTakeNoDamage) {
  // The step itself succeeds: the enemies stay listed and the log says why.
  auto [code, report] = Play(false, R"({"steps": [
      {"frames": 1},
      {"kill": "#EnemyManager"},
      {"expect": {"field": {"#EnemyManager.activeEnemies": ["A", "B", "C"]}, "log": ["is inert"]}}
  ]})");
  EXPECT_EQ(code, 0) << report.dump(2);
}

TEST(KillStep, WrongTargetsAreBadInput) {
  // The target must be the manager, not an enemy, and a negative count is refused.
  EXPECT_EQ(Play(true, R"({"steps": [{"frames": 1}, {"kill": "#NPCEnemey"}]})").first, 2);
  EXPECT_EQ(Play(true, R"({"steps": [{"kill": "#EnemyManager", "count": -1}]})").first, 2);
}

}  // namespace
