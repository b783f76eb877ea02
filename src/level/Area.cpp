/*
 * Places enemies and the player at randomly drawn marker objects of an area. Both spawn paths draw
 * a marker through the same helper, copy a template to its placement and then wire up the result:
 * enemies get a patrol route and are handed to the EnemyManager for activation, the player is
 * handed to the minimaps.
 */
#include "level/Area.h"

#include <string>

#include "level/EnemyManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/fps/NpcAi.h"
#include "platform/fps/PatrolRoute.h"
#include "platform/fps/PlayerController.h"
#include "platform/input/InputModule.h"
#include "platform/widgets/MinimapView.h"

namespace game {

// The bool exists only so that the enum's names are registered during static initialisation; its
// value is not read.
[[maybe_unused]] static const bool kDifficultyNames =
    engine::RegisterEnum<Area::EnemyDifficulty>({{"Easy", Area::EnemyDifficulty::Easy},
                                                 {"Medium", Area::EnemyDifficulty::Medium},
                                                 {"Professional", Area::EnemyDifficulty::Professional},
                                                 {"Hell", Area::EnemyDifficulty::Hell}});

namespace {

// A random spawn position's marker, or nullptr (logged) when the area has none to offer.
engine::GameObject* DrawPosition(Area& area, int& index) {
  // `index` is written only when the area has positions, so callers must check the returned marker
  // before using it.
  const int count = static_cast<int>(area.spawnPositions.size());
  if (count == 0) {
    engine::Log::Error("Area " + area.gameObject().Path() + ": no spawnPositions; nothing spawns here");
    return nullptr;
  }
  index = area.engine().random().Range(0, count);
  engine::GameObject* marker = area.spawnPositions[static_cast<std::size_t>(index)].Get();
  if (!marker)
    engine::Log::Error("Area " + area.gameObject().Path() + ": spawnPositions[" + std::to_string(index) +
                       "] is empty; nothing spawns there");
  return marker;
}

}  // namespace

// Only the marker objects are deactivated; their transforms are still read when something spawns.
void Area::OnStart() {
  for (const auto& position : spawnPositions)
    if (position) position->SetActive(false);
}

void Area::Tick() {
  const auto* input = engine().Find<input::InputModule>();
  if (input && input->snapshot().KeyPressed(kTestSpawnKey)) SpawnEnemies(kTestSpawnCount);
}

// Each pass draws afresh, so positions can repeat. The first failed draw or copy ends the loop,
// but enemies already made are kept and still activated.
void Area::SpawnEnemies(int numbers) {
  engine::Engine& eng = engine();
  for (int n = 0; n < numbers; ++n) {
    int i = 0;
    engine::GameObject* marker = DrawPosition(*this, i);
    if (!marker) break;
    engine::GameObject* enemy = eng.Instantiate(enemyTemplate, nullptr, marker->transform().position(),
                                                marker->transform().rotation());
    if (!enemy) break;  // no template: logged by Instantiate
    // The route list may be shorter than the position list: with 5 positions and 2 routes, an
    // enemy at position 3 keeps its authored route.
    if (i < static_cast<int>(EnemyPaths.size()))
      if (fps::PatrolRoute* route = EnemyPaths[static_cast<std::size_t>(i)].Get())
        if (auto* ai = enemy->GetComponentInChildren<fps::NpcAi>(true)) ai->SetRoute(route);
  }
  // Called once after the loop, so one activation sequence covers the whole batch.
  if (EnemyManager::instance)
    EnemyManager::instance->ActivateAllEnemies();
  else
    engine::Log::Error("Area " + gameObject().Path() + ": the scene has no EnemyManager; enemies stay inert");
}

void Area::SpawnPlayer() {
  // Checked before drawing, so a missing template uses up no random number.
  if (!gameData || !gameData->playerTemplate) {
    engine::Log::Error("Area " + gameObject().Path() +
                       ": no gameData with a playerTemplate is set; the player is not spawned");
    return;
  }
  int i = 0;
  engine::GameObject* marker = DrawPosition(*this, i);
  if (!marker) return;
  engine::Engine& eng = engine();
  eng.Instantiate(gameData->playerTemplate, nullptr, marker->transform().position(),
                  marker->transform().rotation());
  // Looked up only after the copy is made, because the player's controller arrives with it.
  auto* controller = eng.FindFirst<fps::PlayerController>();
  if (!controller) return;
  // Inactive views are included so that a minimap hidden at this moment still has its player when
  // shown.
  for (widgets::MinimapView* view : eng.FindAll<widgets::MinimapView>(engine::FindMode::kIncludeInactive))
    view->SetPlayer(&controller->gameObject());
}

void Area::Describe(engine::TypeBuilder<Area>& b) {
  b.Field("gameData", &Area::gameData)
      .Field("spawnPositions", &Area::spawnPositions)
      .Field("difficulty", &Area::difficulty)
      .Field("EnemyPaths", &Area::EnemyPaths)
      .Field("enemyTemplate", &Area::enemyTemplate);
}

LONGSHOT_REGISTER(Area);

}  // namespace game
