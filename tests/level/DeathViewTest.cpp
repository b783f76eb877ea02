#include "level/DeathView.h"

#include <gtest/gtest.h>

#include "LevelTestSupport.h"
#include "foundations/PlayerPrefsManager.h"
#include "platform/fps/PlayerController.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderModule.h"

namespace leveltest {
namespace {

class DeathViewTest : public LevelTest {
 protected:
  // A player whose camera is 1.7 m up, standing on a ground box whose top is at y = 0, and the moment's
  // component on "Moments"; one frame run.
  void Start() {
    if (!eng.content().FindTemplate("Player"))
      eng.content().AddTemplate("Player", Json::parse(R"({"name": "Player", "tag": "Player", "layer": 11,
        "components": [{"type": "PlayerController", "health": 20}],
        "children": [{"name": "Camera", "tag": "MainCamera", "position": [0, 1.7, 0],
                      "components": [{"type": "Camera", "fieldOfView": 60}]}]})"));
    game::PlayerPrefsManager::SetSMap(1);
    game::PlayerPrefsManager::SetCurrentLevelOfStoryOne(1);
    Json objects = AreaObjects(2);
    objects.push_back({{"name", "Ground"},
                       {"position", {0, -0.5, 0}},
                       {"scale", {400, 1, 400}},
                       {"components", {{{"type", "BoxCollider"}}}}});
    objects.push_back({{"name", "Moments"}, {"components", {{{"type", "DeathView"}}}}});
    ASSERT_EQ(
        Load(GameplayScene(AreaLevel(2, Json::array({Json::object(), {{"numberOfEnemies", 0}}})), objects)),
        "");
    Frames(1);
    player = eng.FindFirst<fps::PlayerController>();
    ASSERT_NE(player, nullptr);
    view = eng.FindObject("Moments")->GetComponent<game::DeathView>();
  }
  const render::Camera* View() { return eng.Get<render::RenderModule>().viewCamera(); }
  float Drain() { return eng.Get<render::RenderModule>().view.drain; }

  fps::PlayerController* player = nullptr;
  game::DeathView* view = nullptr;
};

// The view falls to the ground and the colour drains, and the fail screen still comes 3 s of game time
// after the death, at the same frame as without the view (24 frames at 1/8 s), with or without a pause
// in between; behind it the fallen, grey picture stays, and leaving the scene gives the colour back.
TEST_F(DeathViewTest, TheViewFallsAndDrainsAndTheFailScreenComesAtTheSameFrame) {
  for (int pausedFrames : {0, 10}) {
    SCOPED_TRACE(pausedFrames ? "with a pause" : "without a pause");
    Start();
    Frames(3);
    EXPECT_FALSE(view->active) << "nothing while the player lives";
    EXPECT_EQ(View(), nullptr);
    player->ApplyDamage(50, player->transform().position() + math::Vec3(5, 1, 0));
    ASSERT_TRUE(player->dead);

    Frames(2);
    ASSERT_TRUE(view->active);
    ASSERT_NE(View(), nullptr);
    const engine::Transform& eye = View()->gameObject().transform();
    EXPECT_LT(eye.position().y, 1.7f);
    EXPECT_GT(eye.position().y, 1.0f) << "falling, not there yet";
    if (pausedFrames) {
      Gsm().PauseGame();
      const math::Vec3 held = eye.position();
      const float drained = Drain();
      Frames(pausedFrames);
      EXPECT_EQ(eye.position(), held) << "the pause holds the fall";
      EXPECT_EQ(Drain(), drained);
      Gsm().ResumeGame();
    }
    Frames(21);
    EXPECT_FALSE(Active("Screens/Fail"));
    EXPECT_NEAR(eye.position().y, view->restHeight, 0.01f) << "on the ground";
    EXPECT_GT(std::abs(eye.eulerAngles().z), 45.0f) << "rolled onto its side";
    EXPECT_NEAR(Drain(), view->drainAmount, 1e-4f);
    Frames(1);
    EXPECT_TRUE(Active("Screens/Fail")) << "3 s of game time after the death";
    EXPECT_EQ(eng.time().timeScale, 0);
    Frames(10);
    EXPECT_EQ(View(), eye.gameObject().GetComponent<render::Camera>()) << "the fall stays behind it";
    EXPECT_NEAR(Drain(), view->drainAmount, 1e-4f);

    eng.LoadSceneNow("Menus");
    EXPECT_EQ(View(), nullptr);
    EXPECT_EQ(Drain(), 0) << "the next scene is in colour";
  }
}

// A paid skip from the fail screen brings up the complete screen: the view and its colour come back.
TEST_F(DeathViewTest, ThePaidSkipGivesTheViewBack) {
  Start();
  player->ApplyDamage(50, player->transform().position());
  Run(3.5f);
  ASSERT_TRUE(Active("Screens/Fail"));
  Gsm().SkipTheLevel();
  Frames(1);
  EXPECT_TRUE(Active("Screens/Complete"));
  EXPECT_FALSE(view->active);
  EXPECT_EQ(View(), nullptr);
  EXPECT_EQ(Drain(), 0);
}

}  // namespace
}  // namespace leveltest
