/*
 * Drives the scenario runner's widget steps against a small scene of buttons, toggles, a slider
 * and an input field. Play puts the scene into a new headless session, runs a JSON scenario and
 * returns the runner's code with its report. The widgets' bindings call a Panelist, which records
 * what reached it in fields that the scenarios' expect steps read back. The tests tell three
 * results apart: 0 when all steps pass, 1 when some fail and 2 when a step is malformed.
 */
#include <gtest/gtest.h>

#include "app/headless/ScenarioRunner.h"
#include "platform/engine/Content.h"
#include "platform/gui/Gui.h"
#include "platform/input/InputModule.h"

namespace {

using engine::Json;

class Panelist : public engine::Component {
 public:
  int clicks = 0;
  int easy = 0, hard = 0;
  float far = 0;
  std::string name;
  bool guiPressed = false;
  int firePresses = 0;
  int fireHeldFrames = 0;
  int lFrames = 0;
  void Click() { ++clicks; }
  // On adds 1 and off adds 10, so one sum tells the calls apart: 1 is a single switch on, 11 is
  // one of each.
  void Easy(bool on) { easy += on ? 1 : 10; }
  void Hard(bool on) { hard += on ? 1 : 10; }
  void Far(float v) { far = v; }
  void Name(std::string s) { name = std::move(s); }
  // This button is drawn from code and has no scene object, so a scenario presses it by its label
  // instead of a path.
  void OnGui(gui::Gui& g) override {
    if (g.Button({10, 10, 100, 40}, "PAUSE")) guiPressed = true;
  }
  void Tick() override {
    const auto& s = engine().Get<input::InputModule>().snapshot();
    // A press held for three frames counts once here and three times in fireHeldFrames.
    if (s.fire.pressedThisFrame) ++firePresses;
    if (s.fire.held) ++fireHeldFrames;
    if (s.KeyHeld("L")) ++lFrames;
  }
  // Scene bindings and expect steps find members by these strings, so a renamed field or op must
  // change in the JSON too.
  static void Describe(engine::TypeBuilder<Panelist>& b) {
    b.Field("clicks", &Panelist::clicks)
        .Field("easy", &Panelist::easy)
        .Field("hard", &Panelist::hard)
        .Field("far", &Panelist::far)
        .Field("name", &Panelist::name)
        .Field("guiPressed", &Panelist::guiPressed)
        .Field("firePresses", &Panelist::firePresses)
        .Field("fireHeldFrames", &Panelist::fireHeldFrames)
        .Field("lFrames", &Panelist::lFrames);
    b.Op("Click", &Panelist::Click).Op("Easy", &Panelist::Easy).Op("Hard", &Panelist::Hard);
    b.Op("Far", &Panelist::Far).Op("Name", &Panelist::Name);
  }
};
LONGSHOT_REGISTER(Panelist);

// A binding's target is an object path, then # and the component type. Easy starts on in the same
// group as Hard, so switching Hard on has to turn Easy off. Locked calls the same Click as Play,
// so a press that got through would show in the count. The spaces around PLAY make a press by
// label match the trimmed text.
const char* kScene = R"({"objects": [
  {"name": "Logic", "components": [{"type": "Panelist"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Play", "components": [{"type": "RectLayout"}, {"type": "Button", "onClick": [{"target": "Logic#Panelist", "call": "Click"}]}],
     "children": [{"name": "Label", "components": [{"type": "Text", "text": "  PLAY "}]}]},
    {"name": "Locked", "components": [{"type": "Button", "interactable": false, "onClick": [{"target": "Logic#Panelist", "call": "Click"}]}],
     "children": [{"name": "Label", "components": [{"type": "Text", "text": "LOCKED"}]}]},
    {"name": "Modes", "components": [{"type": "ToggleGroup"}]},
    {"name": "Easy", "components": [{"type": "Toggle", "isOn": true, "group": "Canvas/Modes#ToggleGroup",
        "onValueChanged": [{"target": "Logic#Panelist", "call": "Easy"}]}]},
    {"name": "Hard", "components": [{"type": "Toggle", "group": "Canvas/Modes#ToggleGroup",
        "onValueChanged": [{"target": "Logic#Panelist", "call": "Hard"}]}]},
    {"name": "Far", "components": [{"type": "Slider", "minValue": 20, "maxValue": 100, "wholeNumbers": true,
        "onValueChanged": [{"target": "Logic#Panelist", "call": "Far"}]}]},
    {"name": "Name", "components": [{"type": "InputField", "characterLimit": 5,
        "onEndEdit": [{"target": "Logic#Panelist", "call": "Name"}]}]}
  ]}
]})";

// Each call has its own session and Panelist, so the counts start from 0 in every scenario.
std::pair<int, Json> Play(const std::string& scenario) {
  headless::SessionOptions options;
  options.dt = 0.1f;
  headless::Session session(options);
  session.engine().content().AddScene("Boot", Json::parse(kScene));
  headless::ScenarioRunner runner(session);
  Json report;
  int code = runner.Run(Json::parse(scenario), report);
  return {code, report};
}

// PLAY is pressed once by label and once by path, hence 2 clicks. The whole-number slider turns
// 60.6 into 61, and the limit of 5 cuts Anastasia to Anast. Easy ends up off with its sum still 0:
// the group switched it without calling its binding. The single frame after the input step shows
// that fire and L are released, as both stay at 3.
TEST(WidgetSteps, PlayerActionsFireBindingsAndOnlyTheTouchedToggle) {
  auto [code, report] = Play(R"({"steps": [
      {"frames": 1},
      {"press": {"label": "PLAY"}},
      {"press": "Canvas/Play"},
      {"toggle": "Canvas/Hard", "on": true},
      {"slider": "Canvas/Far", "value": 60.6},
      {"type": "Canvas/Name", "text": "Anastasia"},
      {"press": {"label": "PAUSE"}},
      {"input": {"fire": true, "keys": ["L"]}, "frames": 3},
      {"frames": 1},
      {"expect": {"field": {"#Panelist.clicks": 2, "#Panelist.hard": 1, "#Panelist.easy": 0, "#Panelist.far": 61,
                            "#Panelist.name": "Anast", "#Panelist.guiPressed": true, "#Panelist.firePresses": 1,
                            "#Panelist.fireHeldFrames": 3, "#Panelist.lFrames": 3,
                            "Canvas/Easy#Toggle.isOn": false, "Canvas/Name#InputField.text": "Anast"},
                  "text": {"Canvas/Play": "  PLAY "}}}
  ]})");
  EXPECT_EQ(code, 0) << report.dump(2);
}

TEST(WidgetSteps, MissingOrRefusedWidgetsFailTheStep) {
  auto [code, report] = Play(R"({"steps": [
      {"frames": 1},
      {"press": {"label": "QUIT"}},
      {"press": {"label": "LOCKED"}},
      {"toggle": "Canvas/Play", "on": true},
      {"expect": {"field": {"#Panelist.clicks": 0}}}
  ]})");
  EXPECT_EQ(code, 1);
  // Three entries show that a failed step does not end the run; the closing expect passes and adds
  // none. The assertion stops the test before failures[0] is read from a shorter list.
  ASSERT_EQ(report["failures"].size(), 3u) << report.dump(2);
  EXPECT_EQ(report["failures"][0]["what"], "press");
}

TEST(WidgetSteps, MalformedActionStepsAreBadInput) {
  for (const char* s :
       {R"({"steps": [{"toggle": "Canvas/Hard"}]})", R"({"steps": [{"slider": "Canvas/Far", "value": "x"}]})",
        R"({"steps": [{"input": {"shoot": true}}]})", R"({"steps": [{"input": {"move": [1]}}]})",
        R"({"steps": [{"press": 3}]})"}) {
    SCOPED_TRACE(s);
    EXPECT_EQ(Play(s).first, 2);
  }
}

}  // namespace
