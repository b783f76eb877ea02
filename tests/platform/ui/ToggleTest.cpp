/*
 * Checks how toggles in a group switch each other off and which of them report it. A player's
 * action goes through Touch or Press and returns whether the state changed, while code uses
 * SetIsOn, which logs nothing. Switching one member on silently switches the others off, and the
 * probe log shows that the touched toggle alone fires. One group refuses to lose its last member
 * to a touch, the other permits it.
 */
#include "platform/ui/Toggle.h"

#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "platform/ui/ToggleGroup.h"

namespace {

using uitest::Calls;
using Log = std::vector<std::string>;

// Four difficulty toggles in one group, each reporting its new state to a probe on its own object; the
// last one sits on a hidden panel. Quality toggles pass fixed arguments instead.
constexpr const char* kScene =
    R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
  {"name": "Difficulty", "components": [{"type": "ToggleGroup"}], "children": [
    {"name": "Easy", "components": [{"type": "UiProbe"}, {"type": "Toggle", "isOn": true,
        "group": "Canvas/Difficulty", "onValueChanged": [{"target": "Canvas/Difficulty/Easy", "call": "Flag"}]}]},
    {"name": "Medium", "components": [{"type": "UiProbe"}, {"type": "Toggle", "group": "Canvas/Difficulty",
        "onValueChanged": [{"target": "Canvas/Difficulty/Medium", "call": "Flag", "args": []}]}]},
    {"name": "Hard", "components": [{"type": "UiProbe"}, {"type": "Toggle", "group": "Canvas/Difficulty",
        "onValueChanged": [{"target": "Canvas/Difficulty/Hard", "call": "Flag"}]}]},
    {"name": "Hidden", "active": false, "children": [
      {"name": "Impossible", "components": [{"type": "UiProbe"}, {"type": "Toggle", "group": "Canvas/Difficulty",
          "onValueChanged": [{"target": "Canvas/Difficulty/Hidden/Impossible", "call": "Flag"}]}]}]}]},
  {"name": "Quality", "components": [{"type": "UiProbe"}, {"type": "ToggleGroup", "allowSwitchOff": true}], "children": [
    {"name": "Low", "components": [{"type": "Toggle", "group": "Canvas/Quality",
        "onValueChanged": [{"target": "Canvas/Quality", "call": "Level", "args": [0]}]}]},
    {"name": "High", "components": [{"type": "Toggle", "isOn": true, "group": "Canvas/Quality",
        "onValueChanged": [{"target": "Canvas/Quality", "call": "Level", "args": [5]}]}]}]}]}]})";

class ToggleTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(uitest::LoadScene(eng, kScene), ""); }
  // The path must name an existing object with a Toggle, as neither lookup is checked before the
  // dereference.
  ui::Toggle& T(const char* path) { return *eng.FindObject(path)->GetComponent<ui::Toggle>(); }
  // Which of the difficulty toggles are on, as "EMHI" letters.
  std::string Difficulty() {
    std::string on;
    // The letters are added in this fixed order, whatever was switched last, so a step can compare
    // plain strings. Two letters would mean the group let two members be on at once, and an empty
    // string means none is on.
    for (auto [path, letter] : {std::pair{"Canvas/Difficulty/Easy", 'E'},
                                {"Canvas/Difficulty/Medium", 'M'},
                                {"Canvas/Difficulty/Hard", 'H'},
                                {"Canvas/Difficulty/Hidden/Impossible", 'I'}})
      if (T(path).isOn) on += letter;
    return on;
  }
  engine::Engine eng;
};

TEST_F(ToggleTest, OnlyTheTouchedToggleFiresAndCodeFiresNothing) {
  ui::Toggle& easy = T("Canvas/Difficulty/Easy");
  ui::Toggle& medium = T("Canvas/Difficulty/Medium");
  ui::Toggle& hard = T("Canvas/Difficulty/Hard");
  ui::Toggle& impossible = T("Canvas/Difficulty/Hidden/Impossible");
  struct Step {
    const char* what;
    std::function<bool()> act;
    bool changed;
    std::string on;
    Log calls;
  };
  // The steps form one sequence on the same scene, so each expects the state left by the one
  // before. Moving or removing one changes what the later ones start from.
  const Step steps[] = {
      {"the player switches Hard on", [&] { return hard.Touch(true); }, true, "H", {"Hard.Flag(true)"}},
      {"touching it on again", [&] { return hard.Touch(true); }, false, "H", {}},
      {"switching the group's last toggle off is refused", [&] { return hard.Touch(false); }, false, "H", {}},
      {"a tap on Medium", [&] { return medium.Press(); }, true, "M", {"Medium.Flag(true)"}},
      {"code switches Easy on",
       [&] {
         // SetIsOn's outcome is not looked at here. The lambda returns true just to match the
         // step's changed column, so for the steps done by code the check rests on the letters and
         // the empty log.
         easy.SetIsOn(true);
         return true;
       },
       true,
       "E",
       {}},
      {"code switches a member on a hidden panel on",
       [&] {
         impossible.SetIsOn(true);
         return true;
       },
       true,
       "I",
       {}},
      {"code switches it off",
       [&] {
         // This group does not set allowSwitchOff, and a touch on its last member was refused
         // above, yet code may switch the last one off. The result is a group with none on.
         impossible.SetIsOn(false);
         return true;
       },
       true,
       "",
       {}},
      {"a toggle that is not interactable ignores the player",
       [&] {
         // No member is on at this point, so a touch that got through would show up as "H" as well
         // as in the log. Hard stays not interactable for the rest of the test.
         hard.interactable = false;
         return hard.Touch(true);
       },
       false,
       "",
       {}},
      {"a member on an inactive object ignores the player",
       [&] { return impossible.Touch(true); },
       false,
       "",
       {}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    // Clearing before the action keeps the calls of one step out of the next comparison.
    Calls().clear();
    EXPECT_EQ(s.act(), s.changed);
    EXPECT_EQ(Difficulty(), s.on);
    EXPECT_EQ(Calls(), s.calls);
  }
}

TEST_F(ToggleTest, FixedArgumentsAndSwitchingOffWhereTheGroupAllowsIt) {
  ui::Toggle& low = T("Canvas/Quality/Low");
  ui::Toggle& high = T("Canvas/Quality/High");
  // Low starts off, so a press switches it on, and the group then switches High off.
  EXPECT_TRUE(low.Press());
  EXPECT_FALSE(high.isOn);
  EXPECT_TRUE(low.Touch(false)) << "allowSwitchOff lets the player leave none on";
  // The log is not cleared between the two actions, so it holds both. High's binding would have
  // logged Level(5), and its absence shows that being switched off by the group fires nothing.
  EXPECT_EQ(Calls(), (Log{"Quality.Level(0)", "Quality.Level(0)"}))
      << "fixed arguments are passed whatever the new state";
  EXPECT_FALSE(eng.FindObject("Canvas/Quality")->GetComponent<ui::ToggleGroup>()->AnyTogglesOn());
}

}  // namespace
