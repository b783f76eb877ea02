/*
 * Checks a scenario's expected event more strictly than EventFromJson() checks a sent one, because
 * a mistake here would quietly change what the scenario tests. Each check returns through one
 * helper that sets the message and yields the empty result.
 */
#include "platform/analytics/Expected.h"

namespace analytics {

std::optional<Expected> Expected::FromJson(const nlohmann::json& value, std::string* whyNot) {
  auto fail = [whyNot](std::string text) -> std::optional<Expected> {
    if (whyNot) *whyNot = std::move(text);
    return std::nullopt;
  };
  if (!value.is_object()) {
    return fail(
        std::string("an expected event must be an object {\"event\": ..., \"params\": {...}}, found ") +
        value.type_name());
  }
  // A misspelt "params" would otherwise pass as an expectation without parameters, which any event
  // of that name fulfils. "time" is refused here as well.
  for (const auto& [key, member] : value.items()) {
    if (key != "event" && key != "params") {
      return fail("unknown member \"" + key + "\" in an expected event (only \"event\" and \"params\")");
    }
  }
  Expected out;
  const auto name = value.find("event");
  if (name == value.end() || !name->is_string() || name->get_ref<const std::string&>().empty()) {
    return fail("an expected event needs \"event\": a non-empty text naming the event");
  }
  out.event = name->get<std::string>();
  const auto params = value.find("params");
  if (params != value.end()) {
    if (!params->is_object()) {
      return fail(std::string("\"params\" of expected event \"") + out.event +
                  "\" must be an object, found " + params->type_name());
    }
    for (const auto& [key, param] : params->items()) {
      // The message shows the value as it should be written: for 3 it says to write "3" in quotes.
      if (!param.is_string()) {
        return fail("parameter \"" + key + "\" of expected event \"" + out.event +
                    "\" must be a text (write \"" +
                    (param.is_string() ? param.get<std::string>() : param.dump()) +
                    "\" in quotes: analytics parameters are sent as text)");
      }
      out.params.emplace(key, param.get<std::string>());
    }
  }
  return out;
}

}  // namespace analytics
