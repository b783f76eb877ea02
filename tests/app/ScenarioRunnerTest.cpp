/*
 * Runs scenarios through the runner inside the test process and checks the exit code and the JSON
 * report: 0 when all holds, 1 for a failed expectation, 2 for bad input. Play builds a new session
 * for each scenario, puts a small scene in memory and hands the scenario to the runner. The
 * Counter and Panel components give the steps something to call, set and read, and Counter also
 * writes to the store, the log and analytics so that those expectations have data. They must be
 * registered before the scene naming them is loaded, which happens during static initialisation.
 */
#include "app/headless/ScenarioRunner.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/analytics/DefaultReporter.h"
#include "platform/engine/Content.h"
#include "platform/engine/Log.h"
#include "platform/store/DefaultStore.h"

namespace {

using engine::Json;

enum class Mode { Calm, Alert };
// The constant exists for its initialiser, which registers the names before main runs. Scenarios
// can then write "Alert" for a Mode, and a wrong name is answered with the list of these.
[[maybe_unused]] const bool kModeNames =
    engine::RegisterEnum<Mode>({{"Calm", Mode::Calm}, {"Alert", Mode::Alert}});

// The "text" and "fill" expectations below are answered from these two fields, also when they name
// the object that holds the panel or a reference to it.
class Panel : public engine::Component {
 public:
  std::string text = "Cash : 0";
  float fillAmount = 1;
  static void Describe(engine::TypeBuilder<Panel>& b) {
    b.Field("text", &Panel::text).Field("fillAmount", &Panel::fillAmount);
  }
};
LONGSHOT_REGISTER(Panel);

// Has a field of each kind the tests set or compare: numbers, flag, text, enum, vector, references
// and a list. The defaults are part of the expected results, such as minutes 2 becoming 5 after
// Add(3).
class Counter : public engine::Component {
 public:
  int minutes = 2;
  float speed = 1;
  bool flag = false;
  std::string label = "x";
  Mode mode = Mode::Calm;
  math::Vec3 where{0, 0, 0};
  // The scene fills panel with an object and readout with a component, while other stays empty
  // until a test sets it. Both the followed and the empty link are tested.
  engine::Ref<engine::GameObject> panel;
  engine::Ref<Panel> readout;
  engine::Ref<Counter> other;
  std::vector<int> cash{100, 150};
  int ticks = 0;
  void Tick() override {
    ++ticks;
    // Written once, on the 30th tick, which at 0.1 seconds a frame is 3 seconds into the run. A
    // scenario can wait for this key to stop at a known frame.
    if (ticks == 30) store::DefaultStore().SetInt("Ticks30", 3);
  }
  void Add(int n) { minutes += n; }
  void Say(std::string s) {
    label = std::move(s);
    engine::Log::Info("Counter says " + label);
  }
  // The number is sent as text, so expectations must write "3" and not 3.
  void Report() { analytics::Reporter().Send("level_start_1", {{"level_index", std::to_string(minutes)}}); }
  // An empty reference does nothing here.
  void Show(engine::GameObject* o) {
    if (o) o->SetActive(true);
  }
  static void Describe(engine::TypeBuilder<Counter>& b) {
    // The order matters to the bad input test, which expects the message to list the fields as
    // "minutes, speed" and so on.
    b.Field("minutes", &Counter::minutes)
        .Field("speed", &Counter::speed)
        .Field("flag", &Counter::flag)
        .Field("label", &Counter::label)
        .Field("mode", &Counter::mode)
        .Field("where", &Counter::where)
        .Field("panel", &Counter::panel)
        .Field("readout", &Counter::readout)
        .Field("other", &Counter::other)
        .Field("cash", &Counter::cash)
        .Field("ticks", &Counter::ticks);
    // The same holds for operations, listed as "Add, Say". Only what is named here can be called
    // from a scenario.
    b.Op("Add", &Counter::Add)
        .Op("Say", &Counter::Say)
        .Op("Report", &Counter::Report)
        .Op("Show", &Counter::Show);
  }
};
LONGSHOT_REGISTER(Counter);

// Hud comes first, so "#Counter" with no path means its Counter, and the second one is reached as
// "Spare#Counter". Screen starts inactive, which lets the tests show it and also reach its Panel
// while it is hidden.
const char* kScene = R"({"objects": [
  {"name": "Hud", "components": [{"type": "Counter", "panel": "Hud/Screen", "readout": "Hud/Screen#Panel"}],
   "children": [{"name": "Screen", "active": false, "components": [{"type": "Panel"}]}]},
  {"name": "Spare", "components": [{"type": "Counter", "minutes": 9}]}
]})";

struct Outcome {
  int code;
  Json report;
};

// `folder` is the scenario file's folder; `assets` the game's assets folder (none: the scenes in memory).
Outcome Play(const std::string& scenarioText, const std::filesystem::path& folder = {},
             const std::filesystem::path& assets = {}) {
  // With no data folder given, each session has a temporary one, so no store values pass from one
  // test to the next. The fixed seed and frame length make frame counts exact.
  headless::Session session(
      headless::SessionOptions{.assets = assets, .dataDir = std::nullopt, .seed = 3, .dt = 0.1f});
  session.engine().content().AddScene("Boot", Json::parse(kScene));
  // An empty scene that exists but is never entered, so waiting for or expecting "Menus" is a
  // valid request that fails, not an unknown name.
  session.engine().content().AddScene("Menus", Json::parse(R"({"objects": []})"));
  headless::ScenarioRunner runner(session);
  Outcome o;
  o.code = runner.Run(Json::parse(scenarioText), o.report, folder);
  return o;
}

TEST(ScenarioRunner, StepsExpectationsAndReport) {
  // The "until" step ends at the frame where the 30th tick writes the key, however many frames the
  // two steps before it took. The steps after it run no frames, so the total stays 30. Spare is
  // disabled along the way, yet its fields can still be read through "other".
  Outcome o = Play(R"({"store": {"Cash": 100, "Sensitivity": 2.5, "PlayerName": "Ana"}, "steps": [
      {"run": 0.25},
      {"frames": 2},
      {"until": {"store": {"Ticks30": 3}}, "timeout": 5},
      {"call": "#Counter.Add", "args": [3]},
      {"call": "Spare#Counter.Say", "args": ["hello"]},
      {"call": "#Counter.Show", "args": ["Hud/Screen"]},
      {"set": {"#Counter.speed": 4, "#Counter.mode": "Alert", "#Counter.where": [1, 2, 3], "#Counter.other": "Spare#Counter",
               "Spare#Counter.enabled": false}},
      {"record": ["#Counter.minutes", "#Counter.panel", "#Counter.cash", "#Counter.other.minutes"]},
      {"expect": {"store": {"Cash": 100, "Sensitivity": 2.5, "PlayerName": "Ana", "Never": null},
                  "field": {"#Counter.minutes": 5, "#Counter.speed": 4, "#Counter.mode": "Alert", "#Counter.where": [1, 2, 3],
                            "#Counter.other.label": "hello", "#Counter.cash.1": 150, "Spare#Counter.enabled": false,
                            "#Counter.readout": "Hud/Screen#Panel"},
                  "active": {"Hud/Screen": true, "#Counter.panel": true},
                  "text": {"#Counter.readout": "Cash : 0", "Hud/Screen": "Cash : 0"},
                  "fill": {"#Counter.panel": 1.0},
                  "scene": "Boot", "timeScale": 1, "log": ["Counter says hello"]}}
  ]})");
  EXPECT_EQ(o.code, 0) << o.report.dump(2);
  EXPECT_TRUE(o.report["ok"]);
  EXPECT_EQ(o.report["frames"], 30);
  // 0.1 has no exact binary form, so 30 frames add up to about 3.0 and the comparison needs a
  // tolerance.
  EXPECT_NEAR(o.report["time"].get<double>(), 3.0, 1e-4);
  EXPECT_EQ(o.report["scene"], "Boot");
  EXPECT_EQ(o.report["store"]["Cash"], 100);
  EXPECT_EQ(o.report["recorded"]["#Counter.minutes"], 5);
  // A reference is recorded as the path of what it holds.
  EXPECT_EQ(o.report["recorded"]["#Counter.panel"], "Hud/Screen");
  EXPECT_EQ(o.report["recorded"]["#Counter.cash"], Json::parse("[100, 150]"));
  EXPECT_EQ(o.report["recorded"]["#Counter.other.minutes"], 9);
  EXPECT_TRUE(o.report["log"].is_array());
  EXPECT_TRUE(o.report["failures"].empty());
}

TEST(ScenarioRunner, FailedExpectationsAreReportedWithExpectedAndActual) {
  // One failed expectation stops neither the rest of its step nor the next step, so a single run
  // reports them all.
  Outcome o = Play(R"({"store": {"Cash": 100}, "steps": [
      {"frames": 1},
      {"expect": {"store": {"Cash": 150, "Sensitivity": 1.5}, "field": {"#Counter.minutes": 3}, "active": {"Hud/Screen": true},
                  "scene": "Menus", "log": ["never logged"], "text": {"Nowhere": "x"}}},
      {"expect": {"store": {"Cash": 100.0}}}
  ]})");
  EXPECT_EQ(o.code, 1);
  EXPECT_FALSE(o.report["ok"]);
  std::map<std::string, Json> byWhat;
  // emplace keeps the first entry for a name, so "store.Cash" here is the failure from step 1,
  // counted from 0, and not the later one from step 2.
  for (auto& f : o.report["failures"])
    byWhat.emplace(f["what"], f);
  ASSERT_TRUE(byWhat.count("store.Cash")) << o.report["failures"].dump(2);
  EXPECT_EQ(byWhat["store.Cash"]["expected"], 150);
  EXPECT_EQ(byWhat["store.Cash"]["actual"], 100);
  EXPECT_EQ(byWhat["store.Cash"]["step"], 1);
  // A key that was never set is reported as null.
  EXPECT_TRUE(byWhat["store.Sensitivity"]["actual"].is_null());
  EXPECT_EQ(byWhat["field.#Counter.minutes"]["actual"], 2);
  EXPECT_EQ(byWhat["active.Hud/Screen"]["actual"], false);
  EXPECT_EQ(byWhat["scene"]["actual"], "Boot");
  EXPECT_TRUE(byWhat.count("log"));
  EXPECT_TRUE(byWhat.count("text.Nowhere")) << "a missing target is a failed expectation, not bad input";
  // Counted from the list itself, since the map holds one entry per name. Step 1 fails on 150
  // against 100, and step 2 on 100.0 against the integer 100.
  int cashFailures = 0;
  for (auto& f : o.report["failures"])
    cashFailures += f["what"] == "store.Cash";
  EXPECT_EQ(cashFailures, 2) << "a float never matches an int key";
}

TEST(ScenarioRunner, UntilTimeoutFailsAndEndsTheRun) {
  // 0.5 seconds at 0.1 a frame is 5 frames. Had the run gone on, the next step would have brought
  // the count to 105.
  Outcome o = Play(R"({"steps": [
      {"until": {"scene": "Menus"}, "timeout": 0.5},
      {"frames": 100}
  ]})");
  EXPECT_EQ(o.code, 1);
  EXPECT_EQ(o.report["frames"], 5) << "the timeout counts frames at dt, and later steps do not run";
  bool sawUntil = false;
  for (auto& f : o.report["failures"])
    sawUntil = sawUntil || f["what"] == "until";
  EXPECT_TRUE(sawUntil);
}

TEST(ScenarioRunner, ScheduledSceneChangeIsSeenByUntil) {
  // The condition is looked at after each frame, so the wait ends exactly at tick 12, about 1.2
  // seconds in and within the timeout. The last step still sees 12 because an expectation runs no
  // frame.
  Outcome o = Play(R"({"steps": [
      {"call": "#Counter.Add", "args": [1]},
      {"until": {"field": {"#Counter.ticks": 12}}, "timeout": 2},
      {"expect": {"field": {"#Counter.ticks": 12}}}
  ]})");
  EXPECT_EQ(o.code, 0) << o.report.dump(2);
}

TEST(ScenarioRunner, BadInputStopsWithExitTwoAndNamesTheFault) {
  struct Case {
    const char* scenario;
    const char* message;
  };
  // Each message is only a part of the full error, so the lists of fields and operations can be
  // cut short here. Steps are counted from 0, which makes "jump" step 1.
  const Case cases[] = {
      {R"({"steps": [{"frames": 3}, {"jump": 1}]})", "step 1: unknown step kind 'jump'"},
      {R"({"stepz": []})", "unknown scenario key 'stepz'"},
      {R"({})", "needs \"steps\""},
      {R"({"steps": [{"expect": {"fields": {}}}]})", "unknown expectation 'fields'"},
      {R"({"steps": [{"set": {"#Countr.minutes": 1}}]})",
       "unknown component type 'Countr' (did you mean 'Counter'?)"},
      {R"({"steps": [{"set": {"#Counter.minuts": 1}}]})",
       "Counter has no field 'minuts' (fields: minutes, speed"},
      {R"({"steps": [{"set": {"#Counter.minutes": 1.5}}]})", "expected a whole number, got 1.5"},
      {R"({"steps": [{"set": {"#Counter.mode": "Panic"}}]})", "expected one of Calm, Alert"},
      {R"({"steps": [{"set": {"#Counter.panel": "Nowhere"}}]})", "no object at path 'Nowhere'"},
      {R"({"steps": [{"call": "#Counter.Ad", "args": [1]}]})",
       "Counter has no operation 'Ad' (operations: Add, Say"},
      {R"({"steps": [{"call": "#Counter.Add", "args": []}]})", "Add takes 1 argument(s), got 0"},
      {R"({"steps": [{"call": "#Counter.Add", "args": ["three"]}]})", "expected a whole number"},
      {R"({"steps": [{"run": -1}]})", "\"run\" must be a number of seconds >= 0"},
      {R"({"start": "Lobby", "steps": []})", "no scene 'Lobby' in the build list"},
      {R"({"steps": [{"frames": 1, "run": 2}]})", "a \"run\" step has no key 'frames'"},
      {R"({"steps": [{"set": {}, "record": []}]})", "one step holds two kinds"},
      {R"({"steps": [{"call": "#Counter.panel.Add", "args": [1]}]})", "refers to an object, not a component"},
      {R"({"steps": [{"call": "#Counter.other.Add", "args": [1]}]})", "'#Counter.other' is empty"},
      {R"({"steps": [{"call": "#Counter.minutes.Add", "args": [1]}]})",
       "'#Counter.minutes' is not a component"},
      {R"({"ads": {"engine": "sometimes"}, "steps": []})", "\"ads\".engine: unknown value \"sometimes\""},
      {R"({"ads": {"videos": 3}, "steps": []})", "\"ads\": unknown key 'videos'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scenario);
    Outcome o = Play(c.scenario);
    EXPECT_EQ(o.code, 2);
    // A report without an error gives empty text, so the check below fails with a message instead
    // of throwing.
    std::string error = o.report.value("error", "");
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

TEST(ScenarioRunner, ShapeIsCheckedBeforeTheFirstFrame) {
  // The first step is valid and would run 50 frames. None are run, because the malformed second
  // step is found before play begins.
  Outcome o = Play(R"({"steps": [{"run": 5}, {"frames": "ten"}]})");
  EXPECT_EQ(o.code, 2);
  EXPECT_EQ(o.report["frames"], 0);
}

TEST(ScenarioRunner, AnalyticsInOrderAmongOthers) {
  // The calls send "2", then "3" after Add(1). Expecting only "3" holds, since other events may
  // stand around the listed ones. Expecting "3" before "2" fails, since listed events must come in
  // that order.
  Outcome o = Play(R"({"steps": [
      {"call": "#Counter.Report", "args": []},
      {"call": "#Counter.Add", "args": [1]},
      {"call": "#Counter.Report", "args": []},
      {"expect": {"analytics": [{"event": "level_start_1", "params": {"level_index": "3"}}]}},
      {"expect": {"analytics": [{"event": "level_start_1", "params": {"level_index": "3"}},
                                {"event": "level_start_1", "params": {"level_index": "2"}}]}}
  ]})");
  EXPECT_EQ(o.code, 1);
  ASSERT_EQ(o.report["failures"].size(), 1u) << o.report.dump(2);
  EXPECT_EQ(o.report["failures"][0]["step"], 4);
  EXPECT_EQ(o.report["analytics"].size(), 2u);
}

// call, set and record follow a chain to the component a reference holds, whether or not it is active.
TEST(ScenarioRunner, ChainsReachTheComponentAReferenceHolds) {
  // The first step fills "other", so the steps after it can follow the chain to Spare: 9 + 5 gives
  // 14. The text is set on a panel whose object is still inactive.
  Outcome o = Play(R"({"steps": [
      {"set": {"#Counter.other": "Spare#Counter", "#Counter.readout.text": "Cash : 5"}},
      {"call": "#Counter.other.Add", "args": [5]},
      {"set": {"#Counter.other.label": "spare"}},
      {"record": ["#Counter.other.minutes", "#Counter.readout.text"]},
      {"expect": {"field": {"Spare#Counter.minutes": 14, "Spare#Counter.label": "spare",
                            "Hud/Screen#Panel.text": "Cash : 5"}}}
  ]})");
  EXPECT_EQ(o.code, 0) << o.report.dump(2);
  EXPECT_EQ(o.report["recorded"]["#Counter.other.minutes"], 14);
  EXPECT_EQ(o.report["recorded"]["#Counter.readout.text"], "Cash : 5");
}

TEST(ScenarioRunner, EmptyLinkInAChainIsAFailureNotACrash) {
  // Nothing has filled "other", so both expectations fail with code 1. The same empty link in a
  // "call" is bad input with code 2, as the cases above show.
  Outcome o = Play(
      R"({"steps": [{"expect": {"field": {"#Counter.other.minutes": 1}, "text": {"#Counter.other": "x"}}}]})");
  EXPECT_EQ(o.code, 1);
  EXPECT_EQ(o.report["failures"].size(), 2u);
}

// A test's own level lives beside its scenarios, never among the game's scenes: the scenario names its file.
TEST(ScenarioRunner, AScenarioStartsALevelOfItsOwnFromTheFileItNames) {
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("longshot-own-level-" + std::to_string(::getpid()));
  std::filesystem::create_directories(root / "scenarios");
  std::filesystem::create_directories(root / "levels");
  std::filesystem::create_directories(root / "assets" / "scenes");
  const std::string range =
      R"({"objects": [{"name": "Range", "components": [{"type": "Counter", "minutes": 7}]}]})";
  // The same level is written twice: beside the scenarios, where a scenario may name it, and among
  // the game's scenes, where naming it must be refused.
  for (auto file : {root / "levels" / "Range.json", root / "assets" / "scenes" / "Shipped.json"})
    std::ofstream(file) << range;
  std::ofstream(root / "levels" / "Broken.json") << R"({"objects": [{"name": "Range", "colour": 1}]})";

  // The path is taken from the scenario's own folder, and the scene gets its name from the file:
  // Range.json becomes "Range".
  Outcome own = Play(R"({"start": "Range", "scenes": ["../levels/Range.json"], "steps": [
      {"frames": 1}, {"expect": {"scene": "Range", "field": {"Range#Counter.minutes": 7}}}]})",
                     root / "scenarios");
  EXPECT_EQ(own.code, 0) << own.report.dump(2);

  struct Case {
    const char* scenario;
    const char* message;
  };
  // The two spellings of Range.json clash because scenes are compared by name. Broken.json brings
  // up its unknown key only when it is the scene to start; when "Range" is started, the complaint
  // is that no such scene exists.
  const Case cases[] = {
      {R"({"scenes": "../levels/Range.json", "steps": []})", "\"scenes\" must be a list of scene files"},
      {R"({"scenes": [3], "steps": []})", "\"scenes\"[0]: a scene file's path"},
      {R"({"scenes": ["../levels/Gone.json"], "steps": []})", "\"scenes\"[0]: no scene file"},
      {R"({"scenes": ["../levels/Range.json", "../levels/./Range.json"], "steps": []})",
       "\"scenes\"[1]: a second scene named 'Range'"},
      {R"({"scenes": ["../assets/scenes/Shipped.json"], "steps": []})",
       "'Shipped' is a scene of the game's own"},
      {R"({"start": "Range", "scenes": ["../levels/Broken.json"], "steps": []})", "no scene 'Range'"},
      {R"({"start": "Broken", "scenes": ["../levels/Broken.json"], "steps": []})", "unknown key 'colour'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scenario);
    // Unlike the run above, this one gets the assets folder, without which "Shipped" would not be
    // a scene of the game's.
    Outcome o = Play(c.scenario, root / "scenarios", root / "assets");
    EXPECT_EQ(o.code, 2);
    std::string error = o.report.value("error", "");
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
  std::filesystem::remove_all(root);
}

TEST(ScenarioRunner, HeadlessRunsNeverTouchTheGivenFolderWhenNoneIsGiven) {
  // Declared outside the block so that the path outlives the session and can be checked after it
  // is gone.
  std::filesystem::path dataDir;
  {
    headless::Session session(headless::SessionOptions{});
    dataDir = session.dataDir();
    // The write goes into the session's folder. Finding the database there while the session lives
    // proves that the later absence is a removal, not a folder that was never made.
    store::DefaultStore().SetInt("Cash", 5);
    EXPECT_TRUE(std::filesystem::exists(dataDir / "progress.db"));
  }
  EXPECT_FALSE(std::filesystem::exists(dataDir)) << "the temporary data folder is removed";
}

}  // namespace
