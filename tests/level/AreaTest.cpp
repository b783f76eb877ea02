/*
 * Loads a gameplay scene with two areas of two positions each and checks where the characters end
 * up. The fixture builds the templates, the patrol routes and a minimap, then runs one frame so
 * that spawning has happened before a test looks. The tests compare the spawned objects with the
 * markers' positions, rotation and routes, and check that the minimap is bound to the player.
 */
#include "level/Area.h"

#include <gtest/gtest.h>

#include "LevelTestSupport.h"
#include "foundations/PlayerPrefsManager.h"
#include "level/NPCEnemey.h"
#include "platform/fps/NpcAi.h"
#include "platform/fps/PatrolRoute.h"
#include "platform/fps/PlayerController.h"
#include "platform/widgets/MinimapView.h"

namespace leveltest {
namespace {

using game::PlayerPrefsManager;

class AreaTest : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    // The enemy comes with a route of its own; the player carries the framework's controller.
    Json enemy = EnemyTemplate();
    // Refers to the OwnRoute child added just below by path and component type, so each spawned
    // enemy has a route to fall back on.
    enemy["components"][1]["patrolRoute"] = "Enemy/OwnRoute#PatrolRoute";
    enemy["children"] = Json::parse(R"([{"name": "OwnRoute", "components": [{"type": "PatrolRoute"}],
                                         "children": [{"name": "W", "position": [0, 0, 1]}]}])");
    eng.content().AddTemplate("Enemy", enemy);
    eng.content().AddTemplate("Player", Json::parse(R"({"name": "Player", "components": [
        {"type": "PlayerController"}]})"));
    // The map and level are stored before the scene loads, so they are in place when its
    // components start.
    PlayerPrefsManager::SetSMap(1);
    PlayerPrefsManager::SetCurrentLevelOfStoryOne(1);
    // Child 1 of the first object is area A1. Its list pairs with the positions by index: entry 0
    // names R0 for P0, and the null entry leaves P1 without a route.
    Json objects = AreaObjects(2);
    // Area 1's first position has a route; its second keeps the enemy's own.
    objects[0]["children"][1]["components"][0]["EnemyPaths"] = {"Routes/R0#PatrolRoute", nullptr};
    objects.push_back(Json::parse(R"({"name": "Routes", "children": [{"name": "R0",
        "components": [{"type": "PatrolRoute"}], "children": [{"name": "W", "position": [100, 0, 9]}]}]})"));
    objects.push_back(Json::parse(R"({"name": "HUD2", "children": [{"name": "Map", "active": false,
        "components": [{"type": "MinimapView"}]}]})"));
    // The level has one record per area: the empty one leaves area 0 at its defaults, the other
    // asks for 12 enemies in area 1. Load returns an empty string on success, and a failure here
    // stops the test body from running.
    ASSERT_EQ(
        Load(GameplayScene(AreaLevel(2, Json::array({Json::object(), {{"numberOfEnemies", 12}}})), objects)),
        "");
    Frames(1);
  }
};

TEST_F(AreaTest, EnemiesStandOnTheMarkersAndTakeThePositionsRoute) {
  for (const char* marker : {"Areas/A0/P0", "Areas/A0/P1", "Areas/A1/P0", "Areas/A1/P1"})
    EXPECT_FALSE(eng.FindObject(marker)->activeSelf()) << marker << " is an invisible marker";

  auto* route = eng.FindObject("Routes/R0")->GetComponent<fps::PatrolRoute>();
  int onFirst = 0, onSecond = 0;
  for (auto* npc : eng.FindAll<game::NPCEnemey>()) {
    const engine::GameObject& enemy = npc->gameObject();
    const auto* ai = enemy.GetComponent<fps::NpcAi>();
    const math::Vec3 at = enemy.transform().position();
    // Exact comparison works because an enemy is expected to take the marker's position unchanged;
    // one standing anywhere but P0 must then match P1 in the other branch.
    if (at == math::Vec3(100, 0, 0)) {
      ++onFirst;
      EXPECT_EQ(ai->patrolRoute.Get(), route);
    } else {
      ++onSecond;
      EXPECT_EQ(at, math::Vec3(100, 0, 5));
      EXPECT_NEAR(enemy.transform().eulerAngles().y, 90, 1e-3) << "the marker's rotation";
      EXPECT_EQ(ai->patrolRoute.Get(), enemy.Find("OwnRoute")->GetComponent<fps::PatrolRoute>())
          << "an empty EnemyPaths entry keeps the authored route";
    }
  }
  // How the twelve are divided is left open: the sum must be 12 and each position must get at
  // least one.
  EXPECT_EQ(onFirst + onSecond, 12);
  EXPECT_GT(onFirst, 0);
  EXPECT_GT(onSecond, 0);
}

TEST_F(AreaTest, ThePlayerSpawnsOnAMarkerAndTheMinimapFollowsIt) {
  auto* player = eng.FindFirst<fps::PlayerController>();
  ASSERT_NE(player, nullptr);
  const math::Vec3 at = player->transform().position();
  // Either position of area 0 is accepted, since the test does not fix which marker is picked.
  EXPECT_TRUE(at == math::Vec3(0, 0, 0) || at == math::Vec3(0, 0, 5));
  auto* view = eng.FindObject("HUD2/Map")->GetComponent<widgets::MinimapView>();
  // The Map object is inactive in the scene, so this also shows that the view is bound without
  // being switched on first.
  EXPECT_EQ(view->player.Get(), &player->gameObject());
}

}  // namespace
}  // namespace leveltest
