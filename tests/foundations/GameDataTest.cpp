/*
 * Reads GameData tables through an engine's content, once from the shipped assets and once from a
 * small inline record. The first test guards the length of the per-level lists of both stories,
 * the second what a record holds when fields are left out.
 */
#include "BuildPaths.h"
#include "foundations/GameData.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "foundations/PlayerLevelAtributes.h"
#include "platform/engine/Content.h"
#include "platform/engine/Engine.h"

namespace {

TEST(GameData, ShippedTablesCoverEveryLevelOfBothStories) {
  engine::Engine eng;
  eng.content().SetAssetsDir(LONGSHOT_ASSETS);
  const engine::TypeInfo* type = engine::Registry::Global().Find("GameData");
  ASSERT_NE(type, nullptr);
  auto* data = static_cast<game::GameData*>(eng.content().FindData("GameData", *type));
  ASSERT_NE(data, nullptr);
  // The four lists are parallel, one entry per level, so one list falling short fails even if the
  // others are long enough. Longer lists pass.
  for (auto size : {data->levelObjectives_StoryOne.size(), data->levelCash_StoryOne.size(),
                    data->levelExperience_StoryOne.size(), data->levelHints_StoryOne.size()})
    EXPECT_GE(size, 12u);
  for (auto size : {data->levelObjectives_StoryTwo.size(), data->levelCash_StoryTwo.size(),
                    data->levelExperience_StoryTwo.size(), data->levelHints_StoryTwo.size()})
    EXPECT_GE(size, 10u);
}

TEST(PlayerLevelAtributes, DefaultsAndPartialRecords) {
  engine::Engine eng;
  // Names a single field on purpose, so the checks below can tell a field that was read from one
  // left at its default.
  eng.content().AddData("Table", engine::Json::parse(R"({"type": "GameData", "levelCash_StoryTwo": [150]})"));
  const engine::TypeInfo* record = engine::Registry::Global().Find("PlayerLevelAtributes");
  ASSERT_NE(record, nullptr);
  engine::Json defaults = record->Defaults();
  EXPECT_EQ(defaults,
            engine::Json::parse(R"({"playerSpawnArea": 0, "numberOfEnemies": 5, "minEnemiesInArea": 1})"));
  auto* data = static_cast<game::GameData*>(
      eng.content().FindData("Table", *engine::Registry::Global().Find("GameData")));
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->levelCash_StoryTwo.at(0), 150) << "level 1 of story two reads entry 0";
  // A list the record does not mention stays empty.
  EXPECT_TRUE(data->levelObjectives_StoryOne.empty());
}

}  // namespace
