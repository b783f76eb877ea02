/*
 * Plays small gameplay scenes frame by frame and checks the life of the enemy population, from
 * spawning to victory. Enemies register in their start step, are switched on half a second after
 * they spawn, and leave the registry when killed; the death of the last one schedules the complete
 * screen. Frames last 1/8 s, and the waits are chosen to stop one frame before an event and then
 * step onto it. The stored preferences steer the level, so a test sets them before the step that
 * reads them.
 */
#include "level/EnemyManager.h"

#include <gtest/gtest.h>

#include <limits>

#include "LevelTestSupport.h"
#include "foundations/PlayerPrefsManager.h"
#include "level/EnemySkill.h"
#include "level/NPCEnemey.h"
#include "platform/fps/DamageReceiver.h"
#include "platform/fps/NpcAi.h"
#include "platform/fps/NpcAttacker.h"
#include "platform/input/InputModule.h"
#include "platform/widgets/MinimapMarker.h"

namespace leveltest {
namespace {

using game::PlayerPrefsManager;

class EnemyManagerTest : public LevelTest {
 protected:
  // Two areas, the player in area 0 and `enemies` enemies in area 1; runs the set-up frame.
  void Start(int enemies, const Json& extra = Json::array()) {
    // The story and level are stored before the load, so the scene comes up as level 1 of story
    // one.
    PlayerPrefsManager::SetSMap(1);
    PlayerPrefsManager::SetCurrentLevelOfStoryOne(1);
    Json objects = AreaObjects(2);
    for (const Json& o : extra)
      objects.push_back(o);
    // Levels count from 1, so entry 0 is an empty filler and the enemy count sits in entry 1.
    ASSERT_EQ(Load(GameplayScene(AreaLevel(2, Json::array({Json::object(), {{"numberOfEnemies", enemies}}})),
                                 objects)),
              "");
    Frames(1);
  }
  game::EnemyManager& Population() const { return *game::EnemyManager::instance; }
  // True only when all four components are on. The enemy must carry each of them, as the pointers
  // are used unchecked.
  static bool SwitchedOn(const engine::GameObject& enemy) {
    return enemy.GetComponent<fps::NpcAi>()->enabled() &&
           enemy.GetComponent<fps::DamageReceiver>()->enabled() &&
           enemy.GetComponent<fps::NpcAttacker>()->enabled() &&
           enemy.GetComponent<widgets::MinimapMarker>()->enabled();
  }
  // Not the opposite of SwitchedOn: for a half-switched enemy SwitchedOn is false and this is
  // true. Expecting false here therefore proves that all four are off.
  static bool AnySwitchedOn(const engine::GameObject& enemy) {
    return enemy.GetComponent<fps::NpcAi>()->enabled() ||
           enemy.GetComponent<fps::DamageReceiver>()->enabled() ||
           enemy.GetComponent<fps::NpcAttacker>()->enabled() ||
           enemy.GetComponent<widgets::MinimapMarker>()->enabled();
  }
  // Goes through the damage receiver, so the death has to reach the manager by the game's own
  // route. The tests read the registry straight afterwards, without running a frame.
  static void Kill(engine::GameObject& enemy) { enemy.GetComponent<fps::DamageReceiver>()->Kill(); }
};

TEST_F(EnemyManagerTest, SpawnedEnemiesRegisterAndComeToLifeHalfASecondLater) {
  Start(3);
  ASSERT_EQ(Registered().size(), 3u);
  // The set-up frame and these three make 4 x 1/8 s; the switch-on shows in the frame after them.
  Frames(3);  // 0.5 s since the set-up frame began
  for (auto* e : Registered())
    EXPECT_FALSE(AnySwitchedOn(*e));
  Frames(1);
  for (auto* e : Registered())
    EXPECT_TRUE(SwitchedOn(*e));
}

// The stored difficulty and the level number reach the enemies as they come to life; a store without a
// difficulty leaves them as authored.
TEST_F(EnemyManagerTest, TheStoredDifficultySetsTheEnemiesAimAndReaction) {
  Start(1);
  // Five frames in all with the set-up frame, enough for the enemy to have been switched on once
  // without a stored difficulty.
  Frames(4);
  engine::GameObject& enemy = *Registered()[0];
  EXPECT_FLOAT_EQ(enemy.GetComponent<fps::NpcAttacker>()->accuracy, 0.8f) << "as the template authors it";
  EXPECT_EQ(enemy.GetComponent<fps::NpcAi>()->reactionTime, 0);

  PlayerPrefsManager::SetGameDifficulty(2);
  PlayerPrefsManager::SetCurrentLevelOfStoryOne(5);
  // Switching on again reads the preferences anew, so the running enemy takes the values just
  // stored.
  game::EnemyManager::SwitchOn(enemy);
  // Setting 2 at level 5 of 12.
  const game::EnemySkill want = game::EnemySkill::For(2, 5, 12);
  EXPECT_FLOAT_EQ(enemy.GetComponent<fps::NpcAttacker>()->accuracy, want.accuracy);
  EXPECT_FLOAT_EQ(enemy.GetComponent<fps::NpcAi>()->reactionTime, want.reactionTime);
  EXPECT_EQ(enemy.GetComponent<fps::NpcAi>()->burstShots, want.burstShots);
  EXPECT_GT(enemy.GetComponent<fps::NpcAi>()->coverRadius, 0);
}

// Harder settings and later levels aim better and react sooner; every setting gives some warning.
TEST(EnemySkillTest, HarderAndLaterIsSharper) {
  // The first and the last level of twelve; at each, the settings are compared in neighbouring
  // pairs: 0 with 1, 1 with 2, 2 with 3.
  for (int level : {1, 12}) {
    for (int d = 1; d <= 3; ++d) {
      SCOPED_TRACE(std::to_string(d) + " at level " + std::to_string(level));
      const auto easier = game::EnemySkill::For(d - 1, level, 12);
      const auto harder = game::EnemySkill::For(d, level, 12);
      EXPECT_GT(harder.accuracy, easier.accuracy);
      EXPECT_LT(harder.reactionTime, easier.reactionTime);
      EXPECT_LT(harder.burstPause, easier.burstPause);
      EXPECT_GT(harder.reactionTime, 0.3f);
    }
  }
  // Here only the level differs. The value for level 1 of 10 is also compared below with a clamped
  // level of 12, so the first level must give the same accuracy whatever the level count.
  const auto first = game::EnemySkill::For(1, 1, 10), last = game::EnemySkill::For(1, 10, 10);
  EXPECT_GT(last.accuracy, first.accuracy);
  EXPECT_LT(last.reactionTime, first.reactionTime);
  // Values outside the stored range read as the nearest setting.
  EXPECT_FLOAT_EQ(game::EnemySkill::For(7, 1, 12).accuracy, game::EnemySkill::For(3, 1, 12).accuracy);
  EXPECT_FLOAT_EQ(game::EnemySkill::For(-1, 1, 12).accuracy, game::EnemySkill::For(0, 1, 12).accuracy);
  // A stored level out of range (a corrupt store) reads as the first or the last, without overflow.
  EXPECT_FLOAT_EQ(game::EnemySkill::For(1, std::numeric_limits<int>::min(), 12).accuracy, first.accuracy);
  EXPECT_FLOAT_EQ(game::EnemySkill::For(1, std::numeric_limits<int>::max(), 12).accuracy,
                  game::EnemySkill::For(1, 12, 12).accuracy);
}

TEST_F(EnemyManagerTest, TheLastDeathSchedulesTheCompleteScreen) {
  Start(3);
  Run(1);
  // Held in a vector of its own, because the registry shrinks with each kill while the test still
  // needs the third enemy.
  std::vector<engine::GameObject*> enemies = Registered();
  Kill(*enemies[0]);
  Kill(*enemies[1]);
  EXPECT_EQ(Registered(), std::vector<engine::GameObject*>{enemies[2]});
  EXPECT_TRUE(Gsm().timeCheck);

  // A mine's blast reports its own object, which was never registered: nothing changes.
  engine::GameObject* mine = eng.CreateObject("Mine");
  // One enemy is still alive here, so removing the wrong entry would empty the registry and
  // schedule the victory too early.
  Population().EnemyDead(mine);
  EXPECT_EQ(Registered().size(), 1u);
  EXPECT_FALSE(Gsm().IsInvoking("LevelCompleted"));

  Kill(*enemies[2]);
  EXPECT_TRUE(Registered().empty());
  EXPECT_FALSE(Gsm().timeCheck);
  // 39 frames of 1/8 s, one short of the 5 s wait.
  Run(4.875f);
  EXPECT_FALSE(Active("Screens/Complete"));
  Frames(1);
  EXPECT_TRUE(Active("Screens/Complete")) << "waitTimeForVictory (5 s) after the last kill";
}

// The registry is empty from the start, yet that alone must not win the level: victory follows
// from a death. Ten seconds is twice the victory wait.
TEST_F(EnemyManagerTest, NoEnemiesNoVictoryThroughKills) {
  Start(0);
  Run(10);
  EXPECT_FALSE(Active("Screens/Complete"));
  EXPECT_FALSE(Gsm().IsInvoking("LevelCompleted"));
}

TEST_F(EnemyManagerTest, GameModeOnePaysTenCashPerKill) {
  for (int mode : {1, 0, 3}) {
    SCOPED_TRACE(mode);
    PlayerPrefsManager::SetGameMode(mode);
    // SetCash adds to the balance instead of replacing it, so this brings any balance to 100.
    // After the first round's 110 it adds -10.
    PlayerPrefsManager::SetCash(-PlayerPrefsManager::GetCash() + 100);
    Start(2);
    Run(1);
    // One of two enemies, so the payment is seen without the level being won.
    Kill(*Registered()[0]);
    EXPECT_EQ(PlayerPrefsManager::GetCash(), mode == 1 ? 110 : 100);
    EXPECT_EQ(Active("HUD/Message"), mode == 1);
    if (mode != 1) continue;
    EXPECT_EQ(TextAt("HUD/Message"), "You got 10 cash");
    // 15 frames, one short of the 2 s for which the message is shown.
    Run(1.875f);
    EXPECT_TRUE(Active("HUD/Message"));
    Frames(1);
    EXPECT_FALSE(Active("HUD/Message")) << "shown for 2 seconds";
  }
}

// The designers' L key spawns three more enemies in every area; they count for the victory too.
TEST_F(EnemyManagerTest, TheLKeySpawnsThreeInEveryArea) {
  auto& input = eng.Get<input::InputModule>();
  Start(1);
  Run(1);
  input.KeyDown("L");
  Frames(1);
  input.KeyUp("L");
  // One enemy from the level and three in each of two areas make seven. The objects exist within
  // the key's frame, before any of the six has registered.
  EXPECT_EQ(eng.FindAll<game::NPCEnemey>().size(), 1u + 2 * 3);
  Frames(1);  // the new enemies register in the next start pass
  ASSERT_EQ(Registered().size(), 1u + 2 * 3);
  int inPlayersArea = 0;
  for (auto* e : Registered())
    inPlayersArea += AreaOf(*e) == 0;
  EXPECT_EQ(inPlayersArea, 3) << "every area, the player's included";
  // Registration appends, so the last entry is one of the new enemies.
  engine::GameObject* late = Registered().back();
  EXPECT_FALSE(AnySwitchedOn(*late));
  // With the frame run after the key's, this makes 4 x 1/8 s.
  Run(0.375f);
  EXPECT_TRUE(SwitchedOn(*late)) << "0.5 s after the key";
  Run(1);
  EXPECT_EQ(Registered().size(), 7u) << "holding the key spawns nothing more";

  for (auto* e : Registered())
    if (e != late) Kill(*e);
  // The level's own enemy is dead by now, so only the late one holds the victory back.
  EXPECT_FALSE(Gsm().IsInvoking("LevelCompleted"));
  Kill(*late);
  EXPECT_TRUE(Gsm().IsInvoking("LevelCompleted"));
}

TEST_F(EnemyManagerTest, InstantiateEnemiesSwitchesThemOnAtOnce) {
  // The point is turned by 45 degrees so that the identity rotation expected below shows that
  // enemies take its position but not its rotation.
  Start(0, Json::parse(R"([{"name": "Points", "children": [{"name": "Gate", "position": [7, 0, 3],
                                                            "rotation": [0, 45, 0]}]}])"));
  Population().enemyTemplate = eng.content().FindTemplate("Enemy")
                                   ? engine::TemplateRef{"Enemy", eng.content().FindTemplate("Enemy")}
                                   : engine::TemplateRef{};
  // A single point for two enemies, so both must appear at the same place.
  Population().enemyInsPoints = {eng.FindObject("Points/Gate")};
  Population().InstantiateEnemies(2);
  std::vector<game::NPCEnemey*> enemies = eng.FindAll<game::NPCEnemey>();
  ASSERT_EQ(enemies.size(), 2u);
  for (auto* e : enemies) {
    EXPECT_TRUE(SwitchedOn(e->gameObject()));
    EXPECT_EQ(e->transform().position(), math::Vec3(7, 0, 3));
    EXPECT_EQ(e->transform().rotation(), math::Identity()) << "no rotation";
  }
  // These enemies are switched on before they register, the reverse of the order for enemies
  // spawned by the level.
  EXPECT_TRUE(Registered().empty());
  Frames(1);
  EXPECT_EQ(Registered().size(), 2u) << "registered in their own start step";
}

}  // namespace
}  // namespace leveltest
