// The cost of one frame of a level: story one, level 1, the player holding an SMG's trigger, 100 enemies
// alive with their AI switched on.
#include <benchmark/benchmark.h>
#include "BuildPaths.h"

#include "app/headless/Session.h"
#include "foundations/PlayerPrefsManager.h"
#include "platform/engine/Content.h"
#include "platform/engine/Log.h"
#include "platform/fps/DamageReceiver.h"
#include "platform/fps/NpcAi.h"
#include "platform/fps/NpcAttacker.h"
#include "platform/fps/PlayerController.h"
#include "platform/input/InputModule.h"
#include "platform/input/ScriptedInput.h"

namespace {

void BM_LevelFrameFiringWith100Enemies(benchmark::State& state) {
  engine::Log::SetEcho(false);
  headless::SessionOptions options;
  options.assets = std::filesystem::path(LONGSHOT_SOURCE_DIR) / "assets";
  headless::Session session(options);
  using P = game::PlayerPrefsManager;
  P::SetSMap(1);
  P::SetCurrentLevelOfStoryOne(1);
  P::SetAutoFireMode(P::kFalse);
  P::SetFAR(200);
  P::SetCurrentlySelectedGun(3);  // the SMG: holding the trigger fires every frame it may
  engine::Engine& eng = session.engine();
  if (!eng.LoadSceneNow("StoryOne_Levels")) {
    state.SkipWithError(("StoryOne_Levels did not load: " + eng.lastLoadError()).c_str());
    return;
  }
  for (int i = 0; i < 300; ++i)
    session.Frame();  // the level's own enemies come to life
  const engine::Template* enemy = eng.content().FindTemplate("Enemy");
  if (!enemy) {
    state.SkipWithError("no Enemy template");
    return;
  }
  auto* player = eng.FindFirst<fps::PlayerController>();
  if (player) player->invulnerable = true;
  // Fill up to 100 living enemies on a grid around the level's centre, each switched on as the level does.
  int alive = static_cast<int>(eng.FindAll<fps::NpcAi>().size());
  for (int i = 0; alive < 100; ++i, ++alive) {
    math::Vec3 at(-45.0f + 10.0f * static_cast<float>(i % 10), 0.1f,
                  20.0f + 10.0f * static_cast<float>(i / 10));
    engine::GameObject* e = eng.Instantiate(*enemy, nullptr, at);
    if (!e) break;
    for (auto* c : e->GetComponentsInChildren<engine::Component>(true))
      c->SetEnabled(true);
    if (auto* ai = e->GetComponent<fps::NpcAi>()) ai->ActivateAI();
  }
  input::ScriptedInput fire;
  fire.fire = true;
  auto& in = eng.Get<input::InputModule>();
  in.SetScripted(fire);
  for (int i = 0; i < 30; ++i)
    session.Frame();
  for (auto _ : state) {
    in.SetScripted(fire, input::ScriptedStart::kContinue);
    session.Frame();
  }
  state.counters["enemies"] = static_cast<double>(eng.FindAll<fps::NpcAi>().size());
}
BENCHMARK(BM_LevelFrameFiringWith100Enemies)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
