/*
 * Runs the player controller in a small world with a ground box and a HUD, and checks health,
 * death, hunger, menu and restart through its public state and the HUD objects. Set-up puts the
 * HUD into the export table before a test spawns the player, since the controller takes its
 * references at creation. Most HUD checks need a frame after the change, as the controller writes
 * the labels while the engine steps. Deaths come back through an exported callback that counts
 * them in the fixture.
 */
#include "platform/fps/PlayerController.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "PlayerTestSupport.h"
#include "platform/fps/AmmoReadout.h"

namespace fpstest {
namespace {

class PlayerControllerTest : public PlayerFixture {
 protected:
  void SetUp() override {
    PlayerFixture::SetUp();
    Ground();
    Hud();
    fps::Exports().playerDied = [this](fps::PlayerController& p) {
      ++deaths;
      EXPECT_EQ(&p, controller);
    };
  }
  // Raised by the playerDied callback, so a test can tell one report from several.
  int deaths = 0;
};

TEST_F(PlayerControllerTest, CopiesTheHudAtCreation) {
  Spawn();
  EXPECT_EQ(controller->healthUiObj, hud.healthUiObj);
  EXPECT_EQ(controller->painFadeObj, hud.painFadeObj);
  EXPECT_EQ(controller->hitmarkerUiObj, hud.hitmarkerUiObj);
  EXPECT_EQ(controller->canvasObj, hud.canvasObj);
  ASSERT_NE(controller->ammoText(), nullptr) << "the ammo label gets a readout";
  EXPECT_EQ(controller->ammoTextShadow(), nullptr) << "no shadow object in this HUD";
  EXPECT_EQ(player->tag(), "Player");
  EXPECT_EQ(player->layer(), physics::kPlayer);
  Run(1);
  EXPECT_EQ(hud.healthUiObj->GetComponent<ui::Text>()->text, "100");
}

TEST_F(PlayerControllerTest, WithoutAGameHudTheAuthoredReferencesStay) {
  // Replaces the HUD source from SetUp with one that returns nothing. It must happen before Spawn,
  // because creation is when the references are copied.
  fps::Exports().hud = [] { return std::optional<fps::HudRefs>(); };
  Spawn();
  EXPECT_FALSE(controller->healthUiObj);
  Run(2);  // and nothing needs them
}

TEST_F(PlayerControllerTest, DamageLowersHealthUnlessInvulnerable) {
  Spawn();
  Run(1);
  controller->ApplyDamage(30, {5, 0, 0});
  EXPECT_EQ(controller->health, 70);
  EXPECT_EQ(controller->lastDamageFrom, math::Vec3(5, 0, 0));
  Run(1);
  EXPECT_TRUE(hud.painFadeObj->activeSelf()) << "pain shows";
  EXPECT_EQ(hud.healthUiObj->GetComponent<ui::Text>()->text, "70");
  EXPECT_TRUE(RunUntil([&] { return !hud.painFadeObj->activeSelf(); }, 120)) << "and fades";

  controller->invulnerable = true;
  controller->ApplyDamage(500, {});
  EXPECT_EQ(controller->health, 70);
  controller->invulnerable = false;
  // Plain subtraction would turn 70 into 80 here, so negative amounts have to be ignored.
  controller->ApplyDamage(-10, {});
  EXPECT_EQ(controller->health, 70) << "negative damage heals nobody";
  // 70 + 100 would be 170, so ending at maximumHealth shows that healing is capped.
  controller->HealPlayer(100);
  EXPECT_EQ(controller->health, controller->maximumHealth);
  EXPECT_EQ(deaths, 0);
}

TEST_F(PlayerControllerTest, DeathIsReportedExactlyOnce) {
  Spawn();
  Run(1);
  controller->zoomed = true;
  // The first hit leaves 40 and the second would leave -20, which is stored as 0 and reported as
  // one death.
  controller->ApplyDamage(60, {});
  controller->ApplyDamage(60, {});
  EXPECT_TRUE(controller->dead);
  EXPECT_EQ(controller->health, 0);
  EXPECT_FALSE(controller->zoomed);
  EXPECT_EQ(deaths, 1);
  // Further damage by either call, and healing, must neither report a second death nor move health
  // away from 0.
  controller->ApplyDamage(60, {});
  controller->TakeDamage(5);
  controller->HealPlayer(50);
  Run(5);
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(controller->health, 0) << "the dead are not healed";

  // A dead player gets no controls.
  math::Vec3 at = player->transform().position();
  input::ScriptedInput walk;
  walk.move = {0, 1};
  walk.zoom = true;
  Input(walk);
  Run(30);
  EXPECT_NEAR(glm::length(player->transform().position() - at), 0, 0.01f);
  EXPECT_FALSE(controller->zoomed);
}

TEST_F(PlayerControllerTest, HitNoticeShowsTheMarkerForAWhile) {
  Spawn();
  Run(1);
  EXPECT_FALSE(hud.hitmarkerUiObj->activeSelf());
  controller->ShowHitMarker();
  EXPECT_TRUE(hud.hitmarkerUiObj->activeSelf());
  EXPECT_FLOAT_EQ(controller->hitTime, static_cast<float>(eng.time().time));
  Run(5);
  EXPECT_TRUE(hud.hitmarkerUiObj->activeSelf());
  Run(30);  // past hitMarkerTime (0.3 s)
  EXPECT_FALSE(hud.hitmarkerUiObj->activeSelf());
}

TEST_F(PlayerControllerTest, GameTypeDecidesTheWaveHud) {
  for (int type : {0, 1, 2}) {
    SCOPED_TRACE(type);
    // The lambda copies the loop value because the export table keeps it beyond this statement. It
    // is set before Spawn so that the new player meets this game type from the start.
    fps::Exports().gameType = [type] { return type; };
    Spawn();
    Run(1);
    EXPECT_EQ(controller->gameType, type);
    EXPECT_EQ(hud.waveUiObj->activeSelf(), type == 2);
    EXPECT_EQ(hud.warmupUiObj->activeSelf(), type == 2);
    // The rounds share one HUD, so the old player has to go before the next one sets the same wave
    // and warm-up objects.
    eng.Destroy(player);
  }
}

TEST_F(PlayerControllerTest, HungerRisesWhileOnAndHurtsAtTheMaximum) {
  Spawn();
  Run(1);
  EXPECT_FALSE(hud.hungerUiObj->activeSelf()) << "hidden while off";
  controller->usingHunger = true;
  controller->hungerRate = 60;  // per second
  // 30 frames of a sixtieth of a second at 60 points per second give about 30 points, still too
  // few to cost health.
  Run(30);
  EXPECT_TRUE(hud.hungerUiObj->activeSelf());
  EXPECT_NEAR(controller->hungerPoints, 30, 1);
  EXPECT_EQ(controller->health, 100);
  // Another 120 frames would bring the total to about 150, so hunger stops at its maximum and
  // health starts to fall.
  Run(120);
  EXPECT_EQ(controller->hungerPoints, controller->maxHungerPoints);
  EXPECT_LT(controller->health, 100);
  controller->AddHunger(-1000);
  EXPECT_EQ(controller->hungerPoints, 0) << "clamped at 0";
}

TEST_F(PlayerControllerTest, TheMenuInputOpensAndClosesTheRegisteredMenu) {
  Spawn();
  engine::GameObject* menuObj = eng.CreateObject("Menu");
  auto* menu = menuObj->AddComponent<fps::AmmoReadout>();  // any component stands for the menu
  menu->SetEnabled(false);
  Run(1);
  input::ScriptedInput press;
  press.menu = true;
  Input(press);
  Run(1);
  // The input is released after one frame, so that a single press is not held over the frames that
  // follow.
  NoInput();
  EXPECT_FALSE(controller->menuShown) << "no menu registered yet";

  controller->SetMainMenu(menu, true);
  // A scale other than 1 shows that closing the menu restores the earlier value and doesn't simply
  // reset it to 1.
  eng.SetTimeScale(0.5f);
  Input(press);
  Run(1);
  NoInput();
  EXPECT_TRUE(controller->menuShown);
  EXPECT_TRUE(controller->paused);
  EXPECT_TRUE(menu->enabled());
  EXPECT_EQ(eng.time().timeScale, 0);
  // Frames go on while the time scale is 0, and the menu input must still be read then, or the
  // menu could not be closed.
  Run(2);
  Input(press);
  Run(1);
  NoInput();
  EXPECT_FALSE(controller->menuShown);
  EXPECT_FALSE(menu->enabled());
  EXPECT_EQ(eng.time().timeScale, 0.5f);
}

TEST_F(PlayerControllerTest, RestartMapReloadsTheActiveScene) {
  eng.content().AddScene("StoryOne_Levels", engine::Json::parse(R"({"objects": [
      {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [50, 1, 50]}]},
      {"template": "TestPlayer"}]})"));
  ASSERT_TRUE(eng.LoadSceneNow("StoryOne_Levels"));
  Hud();
  auto* first = eng.FindFirst<fps::PlayerController>();
  ASSERT_NE(first, nullptr);
  // A raw pointer would dangle after the reload; the Ref turns false once the player is destroyed,
  // and the wait below relies on that.
  engine::Ref<fps::PlayerController> old(first);
  Run(1);
  // Time stands still here, as it does behind an open menu; RestartMap has to set the scale back
  // to 1 at once, before another frame runs.
  eng.SetTimeScale(0);
  first->RestartMap();
  EXPECT_EQ(eng.time().timeScale, 1);
  Run(1);
  EXPECT_TRUE(old) << "the fade comes first";
  EXPECT_TRUE(RunUntil([&] { return !old; }, 120));
  EXPECT_EQ(eng.activeSceneName(), "StoryOne_Levels");
  EXPECT_NE(eng.FindFirst<fps::PlayerController>(), nullptr);
}

}  // namespace
}  // namespace fpstest
