#include "level/BulletCamera.h"

#include <gtest/gtest.h>

#include "LevelTestSupport.h"
#include "foundations/PlayerPrefsManager.h"
#include "level/EnemyManager.h"
#include "platform/fps/DamageReceiver.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderModule.h"

namespace leveltest {
namespace {

class BulletCameraTest : public LevelTest {
 protected:
  // The player in area 0, `enemies` enemies in area 1, the moment's component on "Moments"; the enemies
  // are switched on when it returns.
  void Start(int enemies, bool presented, const Json& cameraFields = Json::object()) {
    eng.Get<render::RenderModule>().presented = presented;
    game::PlayerPrefsManager::SetSMap(1);
    game::PlayerPrefsManager::SetCurrentLevelOfStoryOne(1);
    Json objects = AreaObjects(2);
    Json component = {{"type", "BulletCamera"}};
    component.update(cameraFields);
    objects.push_back({{"name", "Moments"}, {"components", {component}}});
    ASSERT_EQ(Load(GameplayScene(AreaLevel(2, Json::array({Json::object(), {{"numberOfEnemies", enemies}}})),
                                 objects)),
              "");
    Run(1);
    ASSERT_EQ(Registered().size(), static_cast<std::size_t>(enemies));
  }
  game::BulletCamera& Moment() const { return *game::BulletCamera::instance; }
  float Scale() const { return eng.time().timeScale; }
  const render::Camera* View() { return eng.Get<render::RenderModule>().viewCamera(); }

  // A lethal shot at `enemy` from 30 m in front of it (the player's, a blast, or someone else's).
  static void Shoot(engine::GameObject& enemy, bool fromPlayer = true, bool explosion = false) {
    const math::Vec3 at = enemy.transform().position();
    const math::Vec3 from = at + math::Vec3(0, 1.6f, -30);
    enemy.GetComponent<fps::DamageReceiver>()->ApplyDamage(1000, at - from, from, nullptr, fromPlayer,
                                                           explosion);
  }
  // Frames until the moment is over (at most `limit`); the number run.
  int UntilMomentEnds(int limit = 200) {
    int n = 0;
    while (Moment().active && n < limit) {
      Frames(1);
      ++n;
    }
    return n;
  }
};

// Only the kill that empties the population, and only the player's own shot, starts the moment; a kill
// behind the time-over screen (where the game runs on) starts nothing.
TEST_F(BulletCameraTest, StartsOnlyOnTheLastKillByThePlayersShot) {
  struct Case {
    const char* what;
    bool fromPlayer, explosion, timeOverFirst;
    int played;
  } cases[] = {
      {"the player's shot", true, false, false, 1},
      {"a blast the player set off", true, true, false, 0},
      {"someone else's shot", false, false, false, 0},
      {"the player's shot behind the time-over screen", true, false, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Start(2, /*presented=*/true);
    std::vector<engine::GameObject*> enemies = Registered();
    Shoot(*enemies[0]);
    EXPECT_FALSE(Moment().active) << "a kill that leaves an enemy standing";
    if (c.timeOverFirst) Gsm().TimeFailed();
    Shoot(*enemies[1], c.fromPlayer, c.explosion);
    EXPECT_EQ(Moment().played, c.played);
    EXPECT_EQ(Moment().active, c.played == 1);
    EXPECT_EQ(View() != nullptr, c.played == 1) << "the moment's camera holds the view";
    EXPECT_EQ(Scale(), c.played == 1 ? 0.2f : 1.0f);
    EXPECT_EQ(Moment().target.Get(), c.played == 1 ? enemies[1] : nullptr);
  }
}

// Where the view is drawn the game slows for the moment, and runs at 1 again when it ends; the complete
// screen still comes 5 s of game time after the kill, and gets its own time scale (0), which nothing
// touches afterwards.
TEST_F(BulletCameraTest, TheSlowMotionEndsBeforeTheCompleteScreenAndLeavesItsScale) {
  Start(1, /*presented=*/true);
  const double killedAt = eng.time().time;
  Shoot(*Registered()[0]);
  EXPECT_EQ(Scale(), 0.2f);
  const engine::GameObject* camera = &View()->gameObject();
  const math::Vec3 first = camera->transform().position();
  Frames(4);
  EXPECT_GT(glm::length(camera->transform().position() - first), 1.0f) << "the camera rides with the bullet";
  // The real seconds of the moment, at kDt per frame (the end of the look ramps the scale back up).
  const int frames = UntilMomentEnds();
  EXPECT_NEAR((frames + 4) * kDt, Moment().flightSeconds + Moment().holdSeconds, kDt);
  EXPECT_FALSE(Moment().active);
  EXPECT_EQ(View(), nullptr) << "the view is the player's again";
  EXPECT_EQ(Scale(), 1);
  EXPECT_FALSE(Active("Screens/Complete"));

  while (!Active("Screens/Complete") && eng.time().time - killedAt < 6)
    Frames(1);
  EXPECT_TRUE(Active("Screens/Complete"));
  EXPECT_NEAR(eng.time().time - killedAt, 5, kDt) << "waitTimeForVictory of game time after the kill";
  EXPECT_EQ(Scale(), 0);
  Frames(20);
  EXPECT_EQ(Scale(), 0);
}

// Headless nothing draws the view: the moment runs (its camera rides, its state shows) but the time
// scale never leaves 1, so the complete screen comes at the very frame it came before the moment existed.
TEST_F(BulletCameraTest, HeadlessTheEndComesAtTheSameFrame) {
  Start(1, /*presented=*/false);
  Shoot(*Registered()[0]);
  EXPECT_TRUE(Moment().active);
  for (int i = 1; i <= 40; ++i) {
    EXPECT_EQ(Scale(), 1) << "frame " << i;
    Frames(1);
    EXPECT_EQ(Active("Screens/Complete"), i == 40) << "frame " << i << ": 5 s at 1/8 s a frame";
  }
  EXPECT_FALSE(Moment().active);
  EXPECT_EQ(Moment().played, 1);
  EXPECT_EQ(Scale(), 0);
}

// A pause during the moment holds it (it counts real time only while the game runs) and takes the scale
// to 0; the resume brings the slow motion back, and the end comes as without the pause.
TEST_F(BulletCameraTest, APauseDuringTheMomentHoldsItAndTheEndStillComes) {
  Start(1, /*presented=*/true);
  const double killedAt = eng.time().time;
  Shoot(*Registered()[0]);
  Frames(3);
  Gsm().PauseGame();
  const float heldAt = Moment().elapsed;
  Frames(30);
  EXPECT_EQ(Scale(), 0) << "the pause's scale is the pause's";
  EXPECT_EQ(Moment().elapsed, heldAt);
  EXPECT_TRUE(Moment().active);
  Gsm().ResumeGame();
  Frames(1);
  EXPECT_EQ(Scale(), 0.2f) << "back in slow motion";
  UntilMomentEnds();
  EXPECT_EQ(Scale(), 1);
  while (!Active("Screens/Complete") && eng.time().time - killedAt < 6)
    Frames(1);
  EXPECT_NEAR(eng.time().time - killedAt, 5, kDt);
  EXPECT_EQ(Scale(), 0);
}

// An end screen that comes up during the moment (a designer's short victory wait) ends it at once, and
// the end screen's time scale stays.
TEST_F(BulletCameraTest, AnEndScreenDuringTheMomentKeepsItsTimeScale) {
  Start(1, /*presented=*/true);
  game::EnemyManager::instance->waitTimeForVictory = 0.05f;
  Shoot(*Registered()[0]);
  Frames(3);
  EXPECT_TRUE(Active("Screens/Complete"));
  EXPECT_FALSE(Moment().active);
  EXPECT_EQ(View(), nullptr);
  EXPECT_EQ(Scale(), 0);
  Frames(30);
  EXPECT_EQ(Scale(), 0);
}

// Leaving the scene during the moment does not leave the next scene slowed (the scale survives loads).
TEST_F(BulletCameraTest, LeavingDuringTheMomentPutsTheScaleBack) {
  Start(1, /*presented=*/true);
  Shoot(*Registered()[0]);
  ASSERT_EQ(Scale(), 0.2f);
  eng.LoadSceneNow("Menus");
  EXPECT_EQ(Scale(), 1);
  EXPECT_EQ(View(), nullptr);
}

}  // namespace
}  // namespace leveltest
