#pragma once
// The gameplay scene the level tests load, and a fixture with a fresh store, a recording analytics sink
// and a frame driver.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "level/GameStateManager.h"
#include "platform/analytics/DefaultReporter.h"
#include "platform/analytics/RecordingSink.h"
#include "platform/engine/Content.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Text.h"

namespace leveltest {

using engine::Json;

// An exact binary fraction, so that counted frames meet scaled-time delays without rounding doubt.
inline constexpr float kDt = 0.125f;

// The gameplay scene "StoryOne_Levels": the level run controller (object "Game", with an AudioSource),
// the enemy population ("Enemies"), the HUD ("HUD": Pause, TimeBar/Time, Message, MiniMap), the screens
// ("Screens": Pause, Complete/Cash, Rate, Fail/TimesUp, Loading, all hidden) and a LevelManager ("Level")
// with `levelFields` merged into its defaults (no areas; ten spawn records without enemies). `extra` objects
// are appended (areas, props).
Json GameplayScene(const Json& levelFields = Json::object(), const Json& extra = Json::array());

// The designer table "GameData": story one cash 100, 150, 200, 250, 300 (levels 1-5), story two cash
// 500, 600, 700; objectives "One-1".. / "Two-1"..; experience 10, 20, ... / 50, 60, 70; player template
// "Player" (an object tagged "Player").
Json DesignerData();

// `count` spawn areas under "Areas" ("Areas/A0", ...), area i at x = 100 i with two markers (P0 at its
// origin, P1 5 m further along z, turned 90 degrees), enemy template "Enemy", gameData "GameData",
// EnemyPaths [null, null].
Json AreaObjects(int count);
// The LevelManager fields naming those areas, with `levels` as the spawn records.
Json AreaLevel(int count, const Json& levels);
// Which area (x / 100) an object stands in.
int AreaOf(const engine::GameObject& object);

// The enemy template "Enemy": tag "Flesh", layer 13, NPCEnemey, and switched off: NpcAi, a Character
// DamageReceiver (hit points 50) whose death calls NPCEnemey.Dead, NpcAttacker, MinimapMarker.
Json EnemyTemplate();

class LevelTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Adds the designer data, the player template (unless the test added its own) and the menu scene on
  // the first call, then `scene` as "StoryOne_Levels", and loads it. Returns the load error ("" when it
  // loaded).
  std::string Load(const Json& scene);
  void Frames(int count, float dt = kDt);
  // The frames that make `seconds` of game time at kDt and time scale 1.
  void Run(float seconds) { Frames(static_cast<int>(std::ceil(seconds / kDt))); }

  bool Active(const char* path) const;
  std::string TextAt(const char* path) const;
  game::GameStateManager& Gsm() const { return *game::GameStateManager::instance; }
  // The registered enemies.
  std::vector<engine::GameObject*> Registered() const;
  // The names of the analytics events sent since SetUp, in order.
  std::vector<std::string> EventNames() const;
  std::vector<analytics::Event> Events() const { return sink_->Events(); }

  engine::Engine eng;

 private:
  std::shared_ptr<analytics::RecordingSink> sink_;
  bool contentAdded_ = false;
};

}  // namespace leveltest
