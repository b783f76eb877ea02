// The export table the game fills for the first-person framework (src/level/FrameworkHooks.cpp).
#include <gtest/gtest.h>

#include "LevelTestSupport.h"
#include "foundations/PlayerPrefsManager.h"
#include "platform/fps/GameExports.h"
#include "platform/fps/PlayerController.h"
#include "platform/store/DefaultStore.h"

namespace leveltest {
namespace {

class FrameworkHooksTest : public LevelTest {};

TEST_F(FrameworkHooksTest, ThePlayersDeathBringsTheFailScreenThreeSecondsLater) {
  eng.content().AddTemplate("Player", Json::parse(R"({"name": "Player", "components": [
      {"type": "PlayerController", "health": 20}]})"));
  // The stored level is used directly as the record index, so level 3 of story two needs four
  // records. The fourth asks for no enemies, which leaves the player alone in the level.
  game::PlayerPrefsManager::SetSMap(2);
  game::PlayerPrefsManager::SetCurrentLevelOfStoryTwo(3);
  ASSERT_EQ(Load(GameplayScene(
                AreaLevel(2, Json::array(
                                 {Json::object(), Json::object(), Json::object(), {{"numberOfEnemies", 0}}})),
                AreaObjects(2))),
            "");
  Frames(1);
  auto* player = eng.FindFirst<fps::PlayerController>();
  ASSERT_NE(player, nullptr);
  // 50 damage against 20 health kills with one hit. The three seconds start here: at 1/8 s per
  // frame they are the 23 + 1 frames run below.
  player->ApplyDamage(50, {0, 0, 10});
  ASSERT_TRUE(player->dead);
  player->ApplyDamage(50, {0, 0, 10});  // a dead player reports nothing more
  EXPECT_FALSE(Gsm().timeCheck);
  Frames(23);
  EXPECT_FALSE(Active("Screens/Fail"));
  Frames(1);
  EXPECT_TRUE(Active("Screens/Fail"));
  EXPECT_FALSE(Active("Screens/Fail/TimesUp"));
  EXPECT_EQ(eng.time().timeScale, 0);
  // One event although ApplyDamage was called twice; the suffix 2 is the story set above.
  EXPECT_EQ(EventNames(), std::vector<std::string>{"level_fail_2"});
}

// The framework asks the game for the player's stored settings; the answers come through the facade.
TEST_F(FrameworkHooksTest, StoredSettingsReachTheFrameworkThroughTheFacade) {
  using P = game::PlayerPrefsManager;
  // The same table answers 0 before the writes and the new values after them, so each answer has
  // to come from the store at the time of the call.
  const fps::GameExports& exports = fps::Exports();
  EXPECT_EQ(fps::Stored(exports.farClip), 0) << "nothing stored yet";
  P::SetFAR(300);
  P::SetSensitivity(3.5f);
  P::SetCurrentlySelectedGun(2);
  store::DefaultStore().SetInt(P::kGameTypeKey, 2);
  EXPECT_EQ(fps::Stored(exports.farClip), 300);
  EXPECT_EQ(fps::Stored(exports.sensitivity), 3.5f);
  EXPECT_EQ(fps::Stored(exports.selectedGun), 2);
  EXPECT_EQ(fps::Stored(exports.gameType), 2);
}

}  // namespace
}  // namespace leveltest
