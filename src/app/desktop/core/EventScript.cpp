/*
 * Turns a JSON script into a list of device events sorted by frame and hands them out as the
 * frames come. Load reads and parses the file, then passes the JSON to Parse, which converts each
 * array element with ReadEvent and sorts the result. Bad content travels as a thrown Fault from
 * the readers up to Parse, which turns it into the error text of a Loaded without a script. After
 * that, TakeDue moves a cursor through the sorted list, so it has to be asked with frame numbers
 * that do not go down.
 */
#include "app/desktop/core/EventScript.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

namespace desktop {
namespace {

struct Fault {
  std::string text;
};

// The size is tested before the elements are indexed, because indexing a const JSON array past its
// end is undefined.
math::Vec2 ReadPoint(const engine::Json& e, const std::string& at) {
  const auto it = e.find("at");
  if (it == e.end() || !it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number())
    throw Fault{at + "/at: expected [x, y] in window pixels"};
  return {(*it)[0].get<float>(), (*it)[1].get<float>()};
}

ScriptedEvent ReadEvent(const engine::Json& e, const std::string& at) {
  if (!e.is_object()) throw Fault{at + ": expected an object such as {\"frame\": 3, \"mouse\": \"down\"}"};
  ScriptedEvent out;
  // A number written as 3.0 is refused, since it parses as a float. The test below 1 is made on a
  // signed value: converted straight to unsigned, -1 would become a huge frame that never falls
  // due.
  const auto frame = e.find("frame");
  if (frame == e.end() || !frame->is_number_integer() || frame->get<long long>() < 1)
    throw Fault{at + "/frame: expected the frame number (1 or more) before which the event is delivered"};
  out.frame = frame->get<std::uint64_t>();

  auto Word = [&](const char* key) -> std::string {
    const auto v = e.find(key);
    if (v == e.end() || !v->is_string()) throw Fault{at + "/" + key + ": expected text"};
    return v->get<std::string>();
  };
  using Kind = ScriptedEvent::Kind;
  // The kinds are tried in a fixed order and the first key found wins: an object with both "mouse"
  // and "wheel" is read as a mouse event and its "wheel" is ignored.
  if (e.contains("mouse")) {
    const std::string what = Word("mouse");
    if (what == "move") {
      out.kind = Kind::kMouseMove;
      out.position = ReadPoint(e, at);
      return out;
    }
    if (what != "down" && what != "up")
      throw Fault{at + "/mouse: '" + what + "' is not a mouse event (move, down, up)"};
    // No position is read for a button: ToSdl places it where the script's last move left the
    // pointer.
    out.kind = what == "down" ? Kind::kMouseDown : Kind::kMouseUp;
    const std::string button = e.contains("button") ? Word("button") : "left";
    if (button == "left")
      out.button = ScriptedEvent::MouseButton::kLeft;
    else if (button == "right")
      out.button = ScriptedEvent::MouseButton::kRight;
    else if (button == "middle")
      out.button = ScriptedEvent::MouseButton::kMiddle;
    else
      throw Fault{at + "/button: '" + button + "' is not a mouse button (left, right, middle)"};
    return out;
  }
  if (e.contains("wheel")) {
    if (!e.at("wheel").is_number()) throw Fault{at + "/wheel: expected notches (a number)"};
    out.kind = Kind::kWheel;
    out.wheel = e.at("wheel").get<float>();
    return out;
  }
  if (e.contains("key")) {
    const std::string what = Word("key");
    if (what != "down" && what != "up")
      throw Fault{at + "/key: '" + what + "' is not a key event (down, up)"};
    out.kind = what == "down" ? Kind::kKeyDown : Kind::kKeyUp;
    out.text = Word("name");
    return out;
  }
  if (e.contains("text")) {
    out.kind = Kind::kText;
    out.text = Word("text");
    return out;
  }
  if (e.contains("touch")) {
    const std::string what = Word("touch");
    if (what == "down")
      out.kind = Kind::kTouchDown;
    else if (what == "move")
      out.kind = Kind::kTouchMove;
    else if (what == "up")
      out.kind = Kind::kTouchUp;
    else
      throw Fault{at + "/touch: '" + what + "' is not a touch event (down, move, up)"};
    if (!e.contains("id") || !e.at("id").is_number_integer())
      throw Fault{at + "/id: expected the finger's id (an integer)"};
    out.touchId = e.at("id").get<int>();
    out.position = ReadPoint(e, at);
    return out;
  }
  throw Fault{at + ": no event kind; give one of \"mouse\", \"wheel\", \"key\", \"text\", \"touch\""};
}

}  // namespace

EventScript::Loaded EventScript::Load(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) return {std::nullopt, file.string() + ": cannot read the event script"};
  engine::Json json;
  try {
    json = engine::Json::parse(in);
  } catch (const engine::Json::parse_error& e) {
    return {std::nullopt, file.string() + ": not valid JSON: " + e.what()};
  }
  return Parse(json, file.string());
}

EventScript::Loaded EventScript::Parse(const engine::Json& json, const std::string& where) {
  EventScript script;
  try {
    if (!json.is_object() || !json.contains("events") || !json.at("events").is_array())
      throw Fault{": expected {\"events\": [...]}"};
    const engine::Json& events = json.at("events");
    // The index becomes part of the path in the message: a bad frame in the third event reads
    // "/events/2/frame: ...". The first fault ends the reading, and the events gathered so far are
    // dropped.
    for (std::size_t i = 0; i < events.size(); ++i)
      script.events_.push_back(ReadEvent(events[i], "/events/" + std::to_string(i)));
  } catch (const Fault& f) {
    // A fault of the whole document begins with ": " instead of a path; those two characters are
    // cut so the separator does not appear twice.
    return {std::nullopt, where + ": " + (f.text.front() == ':' ? f.text.substr(2) : f.text)};
  }
  // Stability matters within a frame: a move followed by a press must stay in that order, or the
  // press would land at the old position.
  std::stable_sort(script.events_.begin(), script.events_.end(),
                   [](const ScriptedEvent& a, const ScriptedEvent& b) { return a.frame < b.frame; });
  return {std::move(script), {}};
}

std::span<const ScriptedEvent> EventScript::TakeDue(std::uint64_t frame) {
  const std::size_t first = next_;
  // Events of skipped frames are handed over too. With events at frames 3, 3 and 5, TakeDue(3)
  // gives two, TakeDue(4) an empty span and TakeDue(6) the last one.
  while (next_ < events_.size() && events_[next_].frame <= frame)
    ++next_;
  return {events_.data() + first, next_ - first};
}

}  // namespace desktop
