/*
 * Checks how a scene's event lists are tied to component operations, both when they fit and when
 * they do not. The first test loads four widgets bound to one probe, acts on each and reads the
 * calls from the shared log, then writes a binding back to JSON. The second loads broken bindings,
 * each into an engine of its own, and looks for the part of the load error that tells the writer
 * what to change.
 */
#include "platform/ui/ValueBinding.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "UiTestSupport.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"

namespace {

using uitest::Calls;
using Log = std::vector<std::string>;

// A settings-like canvas: every widget bound to the probe on "Canvas/Settings".
std::string Scene(const std::string& widgets) {
  // The widgets text is spliced in after the Settings object, so it must be one or more JSON
  // objects separated by commas, with no comma at either end.
  return R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Settings", "components": [{"type": "UiProbe"}]}, )" +
         widgets + "]}]}";
}

TEST(ValueBindingTest, ScenesBindWidgetsToOperationsWithFixedArgumentsOrTheEventsValue) {
  engine::Engine eng;
  ASSERT_EQ(uitest::LoadScene(eng, Scene(R"(
    {"name": "Level4", "components": [{"type": "Button",
        "onClick": [{"target": "Canvas/Settings#UiProbe", "call": "Level", "args": [4]}]}]},
    {"name": "Sound", "components": [{"type": "Toggle", "isOn": true, "onValueChanged": [
        {"target": "Canvas/Settings", "call": "Flag"}, {"target": "Canvas/Settings", "call": "Clicked"}]}]},
    {"name": "Far", "components": [{"type": "Slider", "maxValue": 200, "onValueChanged": [
        {"target": "Canvas/Settings", "call": "Level"}, {"target": "Canvas/Settings", "call": "Amount"}]}]},
    {"name": "Name", "components": [{"type": "InputField",
        "onEndEdit": [{"target": "Canvas/Settings", "call": "Name"}]}]})")
                                       .c_str()),
            "");
  // The button's event brings no value, so the 4 comes from the fixed "args".
  eng.FindObject("Canvas/Level4")->GetComponent<ui::Button>()->Press();
  // Sound starts on, so the press passes false to Flag. Clicked takes no argument and is still
  // called with the value left out, after Flag, in the order of the list.
  eng.FindObject("Canvas/Sound")->GetComponent<ui::Toggle>()->Press();
  // One event serves two parameter types: Level takes an int and gets 60, while Amount takes a
  // float and gets the full 60.5.
  eng.FindObject("Canvas/Far")->GetComponent<ui::Slider>()->Drag(60.5f);
  eng.FindObject("Canvas/Name")->GetComponent<ui::InputField>()->Type("Ana");
  EXPECT_EQ(Calls(), (Log{"Settings.Level(4)", "Settings.Flag(false)", "Settings.Clicked()",
                          "Settings.Level(60)", "Settings.Amount(60.5)", "Settings.Name(Ana)"}));

  // Reports and reflection write the binding as content writes it.
  auto* sound = eng.FindObject("Canvas/Sound")->GetComponent<ui::Toggle>();
  // The written form is fuller than the scene's: the target gains "#UiProbe", the component found
  // on the object, and "args" appears as an empty list though the scene left it out.
  EXPECT_EQ(sound->Type()->FindField("onValueChanged")->Write(sound), engine::Json::parse(R"([
      {"target": "Canvas/Settings#UiProbe", "call": "Flag", "args": []},
      {"target": "Canvas/Settings#UiProbe", "call": "Clicked", "args": []}])"));
}

TEST(ValueBindingTest, ABindingTheEventCannotServeNamesTheFix) {
  struct Case {
    const char* widget;
    const char* message;
  };
  // Each message is a fragment, searched for within the whole error. The rows cover a value of the
  // wrong type, an operation needing more arguments than an event carries, too many fixed
  // arguments, an unknown operation, and an object where a list belongs.
  const Case cases[] = {
      {R"({"type": "Toggle", "onValueChanged": [{"target": "Canvas/Settings", "call": "Name"}]})",
       "/onValueChanged/0/call: Name takes text, but this event passes true or false; give the call its"},
      {R"({"type": "Slider", "onValueChanged": [{"target": "Canvas/Settings", "call": "Pair"}]})",
       "Pair takes 2 arguments; give them in \"args\""},
      {R"({"type": "InputField", "onEndEdit": [{"target": "Canvas/Settings", "call": "Name", "args": ["a", "b"]}]})",
       "Name takes 1 argument(s), got 2"},
      {R"({"type": "Toggle", "onValueChanged": [{"target": "Canvas/Settings", "call": "Shout"}]})",
       "has no operation 'Shout' (it has: Clicked, Flag, Amount, Level, Name, Pair)"},
      {R"({"type": "Toggle", "onValueChanged": {"target": "Canvas/Settings"}})", "expected a list of calls"},
  };
  for (const Case& c : cases) {
    // A new engine for each row keeps objects of an earlier load from hiding whether this one left
    // anything behind.
    engine::Engine eng;
    const std::string error = uitest::LoadScene(
        eng, Scene(std::string(R"({"name": "W", "components": [)") + c.widget + "]}").c_str());
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    EXPECT_EQ(eng.FindObject("Canvas"), nullptr) << "nothing of a broken scene runs";
  }
}

}  // namespace
