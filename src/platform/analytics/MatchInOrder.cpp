/*
 * Walks the expected events with a cursor into the sent ones, then explains the first expectation
 * that finds no partner. The search alone decides the result; the rest of the loop body only
 * builds the message and is skipped when no message is wanted. Event numbers in messages start at
 * 1.
 */
#include "platform/analytics/MatchInOrder.h"

#include <cstddef>

namespace analytics {
namespace {

bool Fits(const Event& sent, const Expected& expected) {
  if (sent.name != expected.event) return false;
  for (const auto& [key, value] : expected.params) {
    const auto it = sent.params.find(key);
    if (it == sent.params.end() || it->second != value) return false;
  }
  return true;
}

std::string Describe(const std::string& name, const Params& params) {
  std::string out = "\"" + name + "\"";
  if (params.empty()) return out;
  out += " {";
  bool first = true;
  for (const auto& [key, value] : params) {
    if (!first) out += ", ";
    first = false;
    out += key + ": \"" + value + "\"";
  }
  return out + "}";
}

// What differs between a sent event of the right name and the expectation.
std::string Differences(const Event& sent, const Expected& expected) {
  // Lists only the parameters that fail, in key order; extra parameters of the sent event are not
  // mentioned.
  std::string out;
  for (const auto& [key, value] : expected.params) {
    const auto it = sent.params.find(key);
    if (it != sent.params.end() && it->second == value) continue;
    if (!out.empty()) out += ", ";
    if (it == sent.params.end()) {
      out += "no " + key;
    } else {
      out += key + " is \"" + it->second + "\" instead of \"" + value + "\"";
    }
  }
  return out;
}

}  // namespace

bool MatchInOrder(const std::vector<Event>& sent, const std::vector<Expected>& expected,
                  std::string* whyNot) {
  // With A, X, B sent and A, B expected, A matches index 0 and moves the cursor to 1; B is then
  // found at index 2 and moves it to 3.
  std::size_t cursor = 0;  // first sent event not yet used
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const Expected& want = expected[i];
    std::size_t at = cursor;
    while (at < sent.size() && !Fits(sent[at], want))
      ++at;
    if (at < sent.size()) {
      cursor = at + 1;
      continue;
    }
    if (!whyNot) return false;
    std::string why = "expected event " + std::to_string(i + 1) + " of " + std::to_string(expected.size()) +
                      ", " + Describe(want.event, want.params) + ", not sent";
    // The cursor is one past the index of the last match, which is also that match's number
    // counted from 1.
    if (i > 0)
      why +=
          " after the match of event " + std::to_string(i) + " (sent event " + std::to_string(cursor) + ")";
    std::size_t sameNameAfter = cursor;
    while (sameNameAfter < sent.size() && sent[sameNameAfter].name != want.event)
      ++sameNameAfter;
    bool fitsEarlier = false;
    for (std::size_t k = 0; k < cursor && !fitsEarlier; ++k)
      fitsEarlier = Fits(sent[k], want);
    // The search above has already rejected every event from the cursor on, so one with the right
    // name must differ in some parameter and Differences() is not empty.
    if (sameNameAfter < sent.size()) {
      why += "; \"" + want.event + "\" was sent as event " + std::to_string(sameNameAfter + 1) +
             " but with " + Differences(sent[sameNameAfter], want);
    }
    if (fitsEarlier) why += "; a fitting event was sent only before that (wrong order)";
    // The full list is given only when neither closer hint applies.
    if (sameNameAfter == sent.size() && !fitsEarlier) {
      if (sent.empty()) {
        why += "; no event was sent";
      } else {
        constexpr std::size_t kListed = 20;  // enough to see what happened without flooding the report
        why += "; events sent:";
        for (std::size_t k = 0; k < sent.size() && k < kListed; ++k) {
          why += (k ? ", " : " ") + Describe(sent[k].name, sent[k].params);
        }
        // With 23 events sent, 20 are listed and the text ends in "(3 more)".
        if (sent.size() > kListed) why += ", ... (" + std::to_string(sent.size() - kListed) + " more)";
      }
    }
    *whyNot = std::move(why);
    return false;
  }
  return true;
}

}  // namespace analytics
