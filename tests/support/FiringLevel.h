// Story one's first level in steady play under fire, for the counts and timings of a steady frame: the
// player (who cannot die) holds the SMG's trigger, so bullet marks, casings, tracers, blood and dust come
// every frame while a crowd of enemies chases and shoots back.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/headless/Session.h"
#include "foundations/PlayerPrefsManager.h"
#include "level/Area.h"
#include "platform/engine/Log.h"
#include "platform/fps/NpcAi.h"
#include "platform/fps/PlayerController.h"
#include "platform/input/InputModule.h"
#include "platform/input/ScriptedInput.h"

namespace support {

class FiringLevel {
 public:
  // The level with `enemies` alive, spawned as its waves spawn them (one at a time round its areas, at
  // their markers, so crowds form as in play), after ten seconds of fire; nullptr with `error` set when the
  // level does not load or has nowhere to spawn.
  static std::unique_ptr<FiringLevel> Start(const std::filesystem::path& assets, int enemies,
                                            std::string& error) {
    engine::Log::SetEcho(false);
    headless::SessionOptions options;
    options.assets = assets;
    std::unique_ptr<FiringLevel> level(new FiringLevel(std::make_unique<headless::Session>(options)));
    using P = game::PlayerPrefsManager;
    P::SetSMap(1);
    P::SetCurrentLevelOfStoryOne(1);
    P::SetAutoFireMode(P::kFalse);
    P::SetFAR(200);
    P::SetCurrentlySelectedGun(3);  // the SMG: holding the trigger fires every frame it may
    engine::Engine& eng = level->engine();
    if (!eng.LoadSceneNow("StoryOne_Levels")) {
      error = "StoryOne_Levels did not load: " + eng.lastLoadError();
      return nullptr;
    }
    for (int i = 0; i < 300; ++i)
      level->session_->Frame();  // the level's own enemies come to life
    auto* player = eng.FindFirst<fps::PlayerController>();
    if (!player) {
      error = "the level has no player";
      return nullptr;
    }
    player->invulnerable = true;
    std::vector<game::Area*> areas;
    for (game::Area* area : eng.FindAll<game::Area>())
      if (area->enemyTemplate && !area->spawnPositions.empty()) areas.push_back(area);
    if (areas.empty()) {
      error = "the level has no area that spawns enemies";
      return nullptr;
    }
    int alive = static_cast<int>(eng.FindAll<fps::NpcAi>().size());
    for (std::size_t i = 0; alive < enemies; ++i, ++alive)
      areas[i % areas.size()]->SpawnEnemies(1);
    level->fire_.fire = true;
    level->input().SetScripted(level->fire_);
    // Ten seconds of fire: past the population's activation delay and the first steps off the markers, and
    // past the fight's first events (the first reload, an enemy's first shot and death). The pools (bullet
    // marks, casings) do not wait for them: they are full from the level's load.
    for (int i = 0; i < 600; ++i)
      level->session_->Frame();
    return level;
  }

  // One more frame with the trigger held.
  void Frame() {
    input().SetScripted(fire_, input::ScriptedStart::kContinue);
    session_->Frame();
  }

  engine::Engine& engine() { return session_->engine(); }

 private:
  explicit FiringLevel(std::unique_ptr<headless::Session> session) : session_(std::move(session)) {}
  input::InputModule& input() { return engine().Get<input::InputModule>(); }

  std::unique_ptr<headless::Session> session_;
  input::ScriptedInput fire_;
};

}  // namespace support
