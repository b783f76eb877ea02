/*
 * Checks the scripted input events from JSON text to delivery. One test parses a valid script and
 * drains it with rising frame numbers, as each TakeDue call removes what it returns. The other
 * feeds malformed scripts and an unreadable path, and expects no script plus an error that locates
 * the fault.
 */
#include "app/desktop/core/EventScript.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using Kind = desktop::ScriptedEvent::Kind;

TEST(EventScriptTest, EventsComeDueBeforeTheirFrameInFileOrder) {
  auto loaded = desktop::EventScript::Parse(engine::Json::parse(R"({"events": [
      {"frame": 3, "mouse": "down", "button": "right"},
      {"frame": 2, "mouse": "move", "at": [640, 360]},
      {"frame": 3, "key": "down", "name": "Left Shift"},
      {"frame": 5, "touch": "up", "id": 4, "at": [10, 20]},
      {"frame": 5, "text": "Ana"},
      {"frame": 9, "wheel": -1}]})"),
                                            "events.json");
  ASSERT_TRUE(loaded.script) << loaded.error;
  desktop::EventScript& script = *loaded.script;
  EXPECT_TRUE(script.TakeDue(1).empty());
  auto two = script.TakeDue(2);
  ASSERT_EQ(two.size(), 1u);
  EXPECT_EQ(two[0].kind, Kind::kMouseMove);
  EXPECT_EQ(two[0].position, math::Vec2(640, 360));
  // The right-button press stands first in the file, yet TakeDue(2) returned just the move. Both
  // frame 3 events arrive now, in file order: press, then key.
  auto three = script.TakeDue(3);
  ASSERT_EQ(three.size(), 2u);
  EXPECT_EQ(three[0].kind, Kind::kMouseDown);
  EXPECT_EQ(three[0].button, desktop::ScriptedEvent::MouseButton::kRight);
  // A key event carries its key name in the same text field that typed text uses.
  EXPECT_EQ(three[1].text, "Left Shift");
  // A frame skipped over still delivers what was due (frames 4 and 5 at once).
  auto five = script.TakeDue(5);
  ASSERT_EQ(five.size(), 2u);
  EXPECT_EQ(five[0].kind, Kind::kTouchUp);
  EXPECT_EQ(five[0].touchId, 4);
  EXPECT_EQ(five[1].kind, Kind::kText);
  // The wheel event of frame 9 is still pending here; taking it at frame 100 empties the script.
  EXPECT_FALSE(script.Finished());
  EXPECT_EQ(script.TakeDue(100).size(), 1u);
  EXPECT_TRUE(script.Finished());
}

TEST(EventScriptTest, FaultsNameThePointerAndTheFix) {
  const std::pair<const char*, const char*> cases[] = {
      {R"([])", "f.json: expected {\"events\": [...]}"},
      {R"({"events": [{"mouse": "down"}]})", "f.json: /events/0/frame: expected the frame number"},
      {R"({"events": [{"frame": 0, "mouse": "down"}]})", "/events/0/frame"},
      {R"({"events": [{"frame": 1, "mouse": "move"}]})", "/events/0/at: expected [x, y] in window pixels"},
      {R"({"events": [{"frame": 1, "mouse": "down", "button": "side"}]})", "'side' is not a mouse button"},
      {R"({"events": [{"frame": 1, "key": "down"}]})", "/events/0/name: expected text"},
      {R"({"events": [{"frame": 1}, {"frame": 1, "text": "a"}]})", "/events/0: no event kind"},
      {R"({"events": [{"frame": 1, "text": "a"}, {"frame": 1, "touch": "down", "at": [1, 2]}]})",
       "/events/1/id: expected the finger's id"},
  };
  // Expected strings are matched as substrings, so a case may give just the part of the message it
  // cares about. The index in the pointer counts from zero: in the last case the first event is
  // valid and the error names /events/1.
  for (auto [json, expected] : cases) {
    auto loaded = desktop::EventScript::Parse(engine::Json::parse(json), "f.json");
    EXPECT_FALSE(loaded.script) << json;
    EXPECT_NE(loaded.error.find(expected), std::string::npos) << json << "\n" << loaded.error;
  }
  // An unreadable file is reported through the same error field as a parse fault, prefixed with
  // its path.
  auto missing = desktop::EventScript::Load("/nonexistent/events.json");
  EXPECT_FALSE(missing.script);
  EXPECT_NE(missing.error.find("/nonexistent/events.json: cannot read"), std::string::npos);
}

}  // namespace
