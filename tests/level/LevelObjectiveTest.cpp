/*
 * Checks a briefing component that fills four text lines from the designer data for a given level
 * index. The fixture loads the gameplay scene with a Briefing object added and runs one frame
 * before it takes the component's pointer. A test picks the story with SetSMap, then calls
 * SetObjectiveIndex and reads the lines back by path.
 */
#include "level/LevelObjective.h"

#include <gtest/gtest.h>

#include "LevelTestSupport.h"
#include "foundations/PlayerPrefsManager.h"

namespace leveltest {
namespace {

using game::PlayerPrefsManager;

class LevelObjectiveTest : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    ASSERT_EQ(Load(GameplayScene({}, Json::parse(R"([{"name": "Briefing", "components": [
        {"type": "LevelObjective", "missionCounterText": "Briefing/Mission", "objectiveText": "Briefing/Objective",
         "expText": "Briefing/Exp", "levelCashText": "Briefing/Cash", "gameData": "GameData"}],
      "children": [{"name": "Mission", "components": [{"type": "Text", "text": "-"}]},
                   {"name": "Objective", "components": [{"type": "Text", "text": "-"}, {"type": "TypewriterText"}]},
                   {"name": "Exp", "components": [{"type": "Text", "text": "-"}]},
                   {"name": "Cash", "components": [{"type": "Text", "text": "-"}]}]}])"))),
              "");
    Frames(1);
    briefing = eng.FindObject("Briefing")->GetComponent<game::LevelObjective>();
  }
  game::LevelObjective* briefing = nullptr;
};

TEST_F(LevelObjectiveTest, BriefingShowsTheStorysEntriesForTheIndex) {
  struct Case {
    int map, index;
    const char *mission, *objective, *exp, *cash;
  };
  // The index counts from 0 and the mission number from 1. Map 2 with index 2 takes the third
  // entries of story two: "Two-3", 70 and 700, under "Mission No. 3".
  const Case cases[] = {
      {1, 0, "Mission No. 1", "One-1", "Exp +10", "Reward 100"},
      {2, 2, "Mission No. 3", "Two-3", "Exp +70", "Reward 700"},
      {0, 1, "Mission No. 2", "-", "-", "-"},  // no story: only the mission number
      {2, 4, "Mission No. 5", "-", "-", "-"},  // past the story's tables: logged, lines untouched
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mission);
    // Without this reset the last row would still show "Exp +70" from the second row and could not
    // prove that its lines stay untouched.
    for (const char* path : {"Briefing/Objective", "Briefing/Exp", "Briefing/Cash"})
      eng.FindObject(path)->GetComponent<ui::Text>()->SetText("-");
    PlayerPrefsManager::SetSMap(c.map);
    briefing->SetObjectiveIndex(c.index);
    EXPECT_EQ(briefing->counter, c.index);
    EXPECT_EQ(TextAt("Briefing/Mission"), c.mission);
    EXPECT_EQ(TextAt("Briefing/Exp"), c.exp);
    EXPECT_EQ(TextAt("Briefing/Cash"), c.cash);
    // The objective is typed out over time, so it is compared after 2 s (16 frames), while the
    // other lines are complete at once.
    Run(2);
    EXPECT_EQ(TextAt("Briefing/Objective"), c.objective);
  }
}

TEST_F(LevelObjectiveTest, TypingStartsAfterADelayAndStopsOnRequest) {
  PlayerPrefsManager::SetSMap(1);
  briefing->SetObjectiveIndex(3);
  EXPECT_EQ(TextAt("Briefing/Objective"), "");
  Frames(1);  // 0.125 s: past the 0.1 s delay, the first character shows
  EXPECT_EQ(TextAt("Briefing/Objective"), "O");
  briefing->StopTexting();
  // Two seconds are enough to type a five-character objective, as the test above shows, so a lone
  // "O" means the typing really stopped.
  Run(2);
  EXPECT_EQ(TextAt("Briefing/Objective"), "O");
}

}  // namespace
}  // namespace leveltest
