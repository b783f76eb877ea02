// The real program, run as a player or CI would run it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include "BuildPaths.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace {

namespace fs = std::filesystem;

// The code stays -1 when the program could not be started or did not exit normally, which matches
// none of the codes 0, 1 and 2 that the tests expect.
struct Outcome {
  int code = -1;
  std::string out;
};

// The shell receives args exactly as written, so a caller must give it words the shell can split.
// Standard error is dropped, which leaves out holding standard output alone, so it can be parsed
// as one JSON report.
Outcome Longshot(const std::string& args) {
  std::string cmd = std::string(LONGSHOT_BINARY) + " " + args + " 2>/dev/null";
  Outcome r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf{};
  // A count of 0 means end of output and ends the loop. Appending by count takes just the bytes
  // this read filled, not what an earlier one left in the buffer.
  while (std::size_t n = fread(buf.data(), 1, buf.size(), p))
    r.out.append(buf.data(), n);
  // pclose waits for the command to end and returns a wait status, not the exit code itself, so
  // the code has to be unpacked from it.
  int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

class CommandLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep tests that run at the same time out of each other's
    // folder. The folder is emptied first because an earlier process may have had the same id and
    // left files behind.
    dir = fs::temp_directory_path() / ("longshot-cli-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  // The name may hold folders, as in "assets/scenes/Boot.json", since the parents are made first.
  // An existing file is replaced.
  fs::path Write(const std::string& name, const std::string& text) {
    fs::path p = dir / name;
    fs::create_directories(p.parent_path());
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a test starts the program that reads it.
    std::ofstream(p) << text;
    return p;
  }
  fs::path dir;
};

TEST_F(CommandLineTest, ScenarioExitCodesAndReportOnStdout) {
  struct Case {
    const char* scenario;
    int code;
  };
  // One case for each exit code: the expectation holds (0), the run is in Boot and not in Menus
  // (1), and "fly" is no kind of step (2).
  const Case cases[] = {
      {R"({"start": "Boot", "steps": [{"run": 0.5}, {"expect": {"scene": "Boot", "timeScale": 1}}]})", 0},
      {R"({"start": "Boot", "steps": [{"expect": {"scene": "Menus"}}]})", 1},
      {R"({"start": "Boot", "steps": [{"fly": 1}]})", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scenario);
    fs::path file = Write("s.json", c.scenario);
    Outcome r = Longshot("--headless --assets " LONGSHOT_ASSETS " --scenario " + file.string());
    EXPECT_EQ(r.code, c.code);
    // With exceptions turned off, text that is not JSON gives a discarded value, so the next check
    // can print the raw output. Bad input with code 2 must print a full report as well.
    auto report = nlohmann::json::parse(r.out, nullptr, false);
    ASSERT_FALSE(report.is_discarded()) << r.out;
    EXPECT_EQ(report["ok"], c.code == 0);
    EXPECT_TRUE(report.contains("failures") && report.contains("store") && report.contains("log"));
  }
}

TEST_F(CommandLineTest, BrokenScenarioFileIsBadInput) {
  fs::path file = Write("broken.json", "{\"steps\": [");
  EXPECT_EQ(Longshot("--headless --scenario " + file.string()).code, 2);
  EXPECT_EQ(Longshot("--headless --scenario " + (dir / "missing.json").string()).code, 2);
  EXPECT_EQ(Longshot("--story 1").code, 2) << "--story needs --level";
  EXPECT_EQ(Longshot("--scenario " + file.string()).code, 2) << "scenarios run headless";
  fs::path good = Write("good.json", R"({"start": "Boot", "steps": [{"run": 1}]})");
  // The same scenario is refused at 0.5 and accepted at 0.25, so the longest frame allowed lies
  // from 0.25 up to, but not including, 0.5 seconds.
  EXPECT_EQ(Longshot("--headless --assets " LONGSHOT_ASSETS " --dt 0.5 --scenario " + good.string()).code, 2)
      << "a frame longer than the engine takes would lose game time";
  EXPECT_EQ(Longshot("--headless --assets " LONGSHOT_ASSETS " --dt 0.25 --scenario " + good.string()).code,
            0);
}

TEST_F(CommandLineTest, DataDirKeepsProgressBetweenRuns) {
  fs::path data = dir / "data";
  fs::path first =
      Write("first.json", R"({"store": {"FirstRun2": 3, "Cash": 250, "PlayerName": "Ana"}, "steps": [{"frames": 1}]})");
  // This scenario sets no store values itself, so Cash and PlayerName can only come from what the
  // first run saved. The null for Map expects that key to be absent.
  fs::path second =
      Write("second.json",
            R"({"steps": [{"expect": {"store": {"Cash": 250, "PlayerName": "Ana", "Map": null}}}]})");
  std::string common = "--headless --assets " LONGSHOT_ASSETS " --data-dir " + data.string() + " --scenario ";
  EXPECT_EQ(Longshot(common + first.string()).code, 0);
  EXPECT_TRUE(fs::exists(data / "progress.db"));
  EXPECT_TRUE(fs::exists(data / "longshot.log"));
  EXPECT_EQ(Longshot(common + second.string()).code, 0);
  // Without a data folder, a run starts from an empty store.
  EXPECT_EQ(Longshot("--headless --assets " LONGSHOT_ASSETS " --scenario " + second.string()).code, 1);
}

// The object named `name` in a scene's object list, depth first.
nlohmann::json* FindObject(nlohmann::json& objects, const std::string& name) {
  // An object is compared before its children, and the first match wins. The pointer leads into
  // the caller's document, so it holds only until the arrays around it change. The callers below
  // use it unchecked, so the names they ask for must exist in the level.
  for (nlohmann::json& o : objects) {
    if (o.value("name", "") == name) return &o;
    if (o.contains("children"))
      if (nlohmann::json* hit = FindObject(o["children"], name)) return hit;
  }
  return nullptr;
}

// The test range with its cover replaced by `walls` (boxes: centre, size) and, where given, the player's
// spawn and the targets' spawns moved: an assets folder of its own, the rest shared with the game's.
fs::path RangeWith(const fs::path& dir, const nlohmann::json& walls, const nlohmann::json& playerSpawn,
                   const nlohmann::json& targetSpawns) {
  std::ifstream in(LONGSHOT_SOURCE_DIR "/tests/levels/TestRange.json");
  nlohmann::json level = nlohmann::json::parse(in);
  nlohmann::json& objects = level["objects"];
  nlohmann::json& cover = *FindObject(objects, "Cover");
  // An empty array drops the range's own cover, so the given walls are all that stands there.
  cover["children"] = nlohmann::json::array();
  for (const auto& w : walls)
    cover["children"].push_back(
        {{"name", "Wall"}, {"position", w[0]}, {"scale", w[1]}, {"components", {{{"type", "BoxCollider"}}}}});
  // A null leaves the player's spawn where the level has it. Target spawns are matched to children
  // by index, so an empty list moves none and a shorter one only the first few.
  if (!playerSpawn.is_null()) (*FindObject(objects, "FiringPoint"))["children"][0]["position"] = playerSpawn;
  for (std::size_t i = 0; i < targetSpawns.size(); ++i)
    (*FindObject(objects, "Targets"))["children"][i]["position"] = targetSpawns[i];
  const fs::path assets = dir / "assets";
  fs::create_directories(assets / "scenes");
  // Only the scenes folder is real and holds just this level. The links make the rest the game's
  // own files, and removing the test folder later deletes the links, not what they point to.
  // Making a link fails if it already exists, so dir must be fresh for each call.
  for (const char* shared : {"data", "templates", "settings.json"})
    fs::create_symlink(fs::path(LONGSHOT_ASSETS) / shared, assets / shared);
  std::ofstream(assets / "scenes" / "StoryOne_Levels.json") << level.dump();
  return assets;
}

// Walls between the bot and every enemy: it finds its way round, or to where it can see over them.
TEST_F(CommandLineTest, AutoplayFindsTheEnemiesAWallHides) {
  using nlohmann::json;
  struct Case {
    const char* name;
    json walls, playerSpawn, targetSpawns;
  };
  // In the first case the side walls are centred at z -2 and 16 long, so they run from -10 to 6
  // and meet the front wall at z 6; the gap is at -10. In the second the block is 8 high, and the
  // parapet, 0.7 high around 8.35, rises from 8 to 8.7.
  const Case cases[] = {
      // The spawn in a deep pocket of walls too high to jump, open only behind the player.
      {"out of a pocket that faces away from them",
       json::parse(R"([[[0, 2, 6], [16, 4, 0.5]], [[-8, 2, -2], [0.5, 4, 16]], [[8, 2, -2], [0.5, 4, 16]]])"),
       nullptr, json::array()},
      // The enemies on a roof with a parapet, the player at the foot of the building: nothing shows them
      // from near the wall; it takes backing off some 30 m.
      {"back from the foot of a building they stand on",
       json::parse(R"([[[0, 4, 47], [14, 8, 8]], [[0, 8.35, 43.15], [14, 0.7, 0.3]],
                       [[0, 8.35, 50.85], [14, 0.7, 0.3]], [[-6.85, 8.35, 47], [0.3, 0.7, 8]],
                       [[6.85, 8.35, 47], [0.3, 0.7, 8]]])"),
       json::array({0, 0, 38}), json::parse("[[-3, 8, 46], [0, 8, 47.5], [3, 8, 46]]")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The distance from the start of the array is the case's index, 0 or 1, which gives each case
    // the fresh folder that RangeWith needs.
    const fs::path caseDir = dir / std::to_string(&c - cases);
    const fs::path assets = RangeWith(caseDir, c.walls, c.playerSpawn, c.targetSpawns);
    // Both seeds play the same assets folder, so finding the way must not hang on one run of
    // random numbers.
    for (int seed : {1, 2}) {
      SCOPED_TRACE(seed);
      Outcome r = Longshot("--headless --autoplay --assets " + assets.string() +
                           " --story 1 --level 1 --seed " + std::to_string(seed));
      auto report = nlohmann::json::parse(r.out, nullptr, false);
      ASSERT_FALSE(report.is_discarded()) << r.out;
      EXPECT_EQ(report["outcome"], "complete") << r.out;
      EXPECT_EQ(report["enemies_left"], 0);
    }
  }
}

TEST_F(CommandLineTest, ValidateNamesEveryBrokenFile) {
  Outcome good = Longshot("validate " LONGSHOT_ASSETS);
  EXPECT_EQ(good.code, 0) << good.out;
  Write("assets/scenes/Menus.json",
        R"({"objects": [{"name": "A", "components": [{"type": "NoSuchThing"}]}]})");
  Write("assets/scenes/Boot.json", R"({"objects": [)");
  Write("assets/data/GameData.json", R"({"type": "GameData", "levelCash_StoryOne": [100, "x"]})");
  // Three files are broken in different ways, and one run must name all of them instead of
  // stopping at the first. The path after a file name counts from 0, so /levelCash_StoryOne/1 is
  // the "x".
  Outcome bad = Longshot("validate " + (dir / "assets").string());
  EXPECT_EQ(bad.code, 1);
  EXPECT_NE(bad.out.find("Menus.json: /objects/0/components/0/type: no component type 'NoSuchThing'"),
            std::string::npos)
      << bad.out;
  EXPECT_NE(bad.out.find("Boot.json: not valid JSON"), std::string::npos) << bad.out;
  EXPECT_NE(bad.out.find("GameData.json: /levelCash_StoryOne/1: expected a whole number"), std::string::npos)
      << bad.out;
}

}  // namespace

namespace {

TEST(Autoplay, ClearsLevelOneOfEachStoryWithAimedShots) {
  for (int story : {1, 2}) {
    SCOPED_TRACE(story);
    Outcome r = Longshot("--headless --autoplay --assets " LONGSHOT_ASSETS " --story " +
                         std::to_string(story) + " --level 1");
    EXPECT_EQ(r.code, 0) << r.out;
    auto report = nlohmann::json::parse(r.out, nullptr, false);
    ASSERT_FALSE(report.is_discarded()) << r.out;
    EXPECT_EQ(report["outcome"], "complete");
    EXPECT_GE(report["hits"].get<int>(), 3) << "level 1 holds at least three enemies";
    // This asks for one shot once anything was hit, not for a shot per hit.
    EXPECT_GE(report["shotsFired"].get<int>(), report["hits"].get<int>() > 0 ? 1 : 0);
    EXPECT_GT(report["cashEarned"].get<int>(), 0);
    EXPECT_EQ(report["enemies_left"], 0);
  }
}

TEST(Autoplay, AnUnfinishedRunExitsOne) {
  // Five frames end the run while enemies are still standing, so it must still print a whole
  // report, with its outcome unfinished and code 1.
  Outcome r = Longshot("--headless --autoplay --assets " LONGSHOT_ASSETS " --frames 5");
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.out.find("\"unfinished\""), std::string::npos) << r.out;
  auto report = nlohmann::json::parse(r.out, nullptr, false);
  ASSERT_FALSE(report.is_discarded()) << r.out;
  EXPECT_GE(report["enemies_left"].get<int>(), 3) << "five frames in, nobody has been shot";
}

}  // namespace
