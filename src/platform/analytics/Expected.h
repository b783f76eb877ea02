#pragma once
// Expected: one event a scenario's `analytics` expectation asks for — a name and the parameters that must
// hold; parameters it does not list may have any value or be absent.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/analytics/Event.h"

namespace analytics {

struct Expected {
  std::string event;
  Params params;

  // From the scenario form {"event": "level_complete_1", "params": {"level_index": "3"}} ("params" may be
  // left out). Parameter values must be JSON texts, as sent ("3", not 3). On a fault returns nothing and
  // sets `whyNot` to a message naming the member and the fix.
  static std::optional<Expected> FromJson(const nlohmann::json& value, std::string* whyNot = nullptr);
};

}  // namespace analytics
