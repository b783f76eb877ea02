#pragma once
// Event: one analytics event as the game sent it — a name, text parameters and the wall-clock time of
// sending. Parameters are text by design (the level number travels as "3"), so that a file written today
// reads back the same whatever the sender's number format.
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace analytics {

using Params = std::map<std::string, std::string>;

struct Event {
  std::string name;
  Params params;
  std::string time;  // UTC, ISO-8601 with milliseconds: "2024-05-01T12:34:56.789Z"; empty when unknown

  bool operator==(const Event&) const = default;
};

// `{"event": name, "params": {...}, "time": ...}`; "time" is left out when empty or when `withTime` is
// false (the headless report shows events without it, so that two runs of a scenario report the same).
nlohmann::json ToJson(const Event& event, bool withTime = true);

// The inverse of ToJson(). Requires "event" (non-empty text) and "params" (an object of texts); "time" is
// optional text. On a fault returns nothing and, when `whyNot` is given, sets it to a message naming the
// member and what is wrong with it.
std::optional<Event> EventFromJson(const nlohmann::json& value, std::string* whyNot = nullptr);

// The current time in the form Event::time uses.
std::string NowIso8601();

}  // namespace analytics
