/*
 * Turns an Event into its JSON form and back, and supplies the timestamps. The two directions
 * mirror each other: an empty time is left out on writing, and a missing one is read back as
 * empty. Reading checks each member before taking it and stops at the first fault, so a caller
 * gets either a complete Event or a single reason.
 */
#include "platform/analytics/Event.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace analytics {
namespace {

void SetWhy(std::string* whyNot, std::string text) {
  if (whyNot) *whyNot = std::move(text);
}

}  // namespace

nlohmann::json ToJson(const Event& event, bool withTime) {
  nlohmann::json out = nlohmann::json::object();
  out["event"] = event.name;
  out["params"] = nlohmann::json::object();
  for (const auto& [key, value] : event.params)
    out["params"][key] = value;
  if (withTime && !event.time.empty()) out["time"] = event.time;
  return out;
}

// `whyNot` is written only on a fault; after a success it still holds whatever the caller had in
// it. Members other than the three read here are ignored.
std::optional<Event> EventFromJson(const nlohmann::json& value, std::string* whyNot) {
  if (!value.is_object()) {
    SetWhy(whyNot, std::string("expected an object, found ") + value.type_name());
    return std::nullopt;
  }
  Event event;
  const auto name = value.find("event");
  if (name == value.end()) {
    SetWhy(whyNot, "member \"event\" is missing");
    return std::nullopt;
  }
  if (!name->is_string() || name->get_ref<const std::string&>().empty()) {
    SetWhy(whyNot, std::string("member \"event\" must be a non-empty text, found ") +
                       (name->is_string() ? "an empty text" : name->type_name()));
    return std::nullopt;
  }
  event.name = name->get<std::string>();
  const auto params = value.find("params");
  if (params == value.end()) {
    SetWhy(whyNot, "member \"params\" is missing");
    return std::nullopt;
  }
  if (!params->is_object()) {
    SetWhy(whyNot, std::string("member \"params\" must be an object, found ") + params->type_name());
    return std::nullopt;
  }
  for (const auto& [key, param] : params->items()) {
    // Numbers are refused rather than converted: 3 gives the fault "found number 3", while "3" is
    // accepted.
    if (!param.is_string()) {
      SetWhy(whyNot,
             "parameter \"" + key + "\" must be a text, found " + param.type_name() + " " + param.dump());
      return std::nullopt;
    }
    event.params.emplace(key, param.get<std::string>());
  }
  const auto time = value.find("time");
  if (time != value.end()) {
    if (!time->is_string()) {
      SetWhy(whyNot, std::string("member \"time\" must be a text, found ") + time->type_name());
      return std::nullopt;
    }
    event.time = time->get<std::string>();
  }
  return event;
}

std::string NowIso8601() {
  using namespace std::chrono;
  // One clock reading feeds both parts, so that the seconds and the milliseconds belong to the
  // same moment.
  const auto now = system_clock::now();
  const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  const std::time_t seconds = system_clock::to_time_t(now);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[64];  // room for any int the compiler assumes tm may hold
  // tm counts years from 1900 and months from 0: May 2024 is held as 124 and 4 and printed as
  // 2024-05.
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
  return text;
}

}  // namespace analytics
