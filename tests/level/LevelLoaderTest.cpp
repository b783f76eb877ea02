/*
 * Checks that the loader switches on the level and environment objects named in its fields and
 * reports the start of the level. The scene holds both objects inactive, and one frame is enough
 * for the loader to act. The report depends on the stored story, the switching does not.
 */
#include "level/LevelLoader.h"

#include <gtest/gtest.h>

#include "LevelTestSupport.h"
#include "foundations/PlayerPrefsManager.h"

namespace leveltest {
namespace {

using game::PlayerPrefsManager;

class LevelLoaderTest : public LevelTest {
 protected:
  void Start(int map) {
    PlayerPrefsManager::SetSMap(map);
    // The two stories get different levels, so level_index shows which one was read: 4 for story
    // one, 2 for story two.
    PlayerPrefsManager::SetCurrentLevelOfStoryOne(4);
    PlayerPrefsManager::SetCurrentLevelOfStoryTwo(2);
    ASSERT_EQ(Load(GameplayScene({}, Json::parse(R"([
        {"name": "Loader", "components": [{"type": "LevelLoader", "level": "Level3", "environment": "Desert"}]},
        {"name": "Level3", "active": false}, {"name": "Desert", "active": false}])"))),
              "");
    Frames(1);
  }
};

TEST_F(LevelLoaderTest, ShowsTheLevelAndReportsItsStart) {
  struct Case {
    int map;
    std::vector<analytics::Event> events;
  };
  // Story 3 reports nothing, yet its level and environment must still appear.
  const Case cases[] = {
      {1, {{"level_start_1", {{"level_index", "4"}}, ""}}},
      {2, {{"level_start_2", {{"level_index", "2"}}, ""}}},
      {3, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.map);
    // A new reporter and sink for each case, so that the events compared are those of this case
    // alone.
    analytics::ResetReporter();
    auto sink = std::make_shared<analytics::RecordingSink>();
    analytics::Reporter().AddSink(sink);
    Start(c.map);
    EXPECT_TRUE(Active("Level3"));
    EXPECT_TRUE(Active("Desert"));
    auto events = sink->Events();
    // The time stamp differs from run to run, so it is blanked before whole events are compared.
    for (auto& e : events)
      e.time.clear();
    EXPECT_EQ(events, c.events);
  }
}

}  // namespace
}  // namespace leveltest
