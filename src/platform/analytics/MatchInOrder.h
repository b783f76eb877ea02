#pragma once
// MatchInOrder: the rule of a scenario's `analytics` expectation. The expected events must appear among
// those sent in the listed order — other events may come before, between and after them — and each must
// match its name and every parameter it lists (the sent event may carry more parameters). Two expected
// events never match the same sent event.
//
// Matching takes, for each expected event in turn, the earliest sent event after the previous match that
// fits; that choice never misses an order that exists, so a false answer means no order exists.
#include <string>
#include <vector>

#include "platform/analytics/Event.h"
#include "platform/analytics/Expected.h"

namespace analytics {

// True when `expected` is matched in order. Otherwise false and, when `whyNot` is given, a message naming
// the first expected event that could not be matched and the nearest miss: the same name sent with other
// parameter values, sent only earlier (wrong order), or never sent (with the names that were sent).
bool MatchInOrder(const std::vector<Event>& sent, const std::vector<Expected>& expected,
                  std::string* whyNot = nullptr);

}  // namespace analytics
