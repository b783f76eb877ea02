/*
 * Tests the matching of an expected event list against what was sent, and the JSON form in which
 * expectations are written. The table runs each MatchCase against the same kSent list and checks
 * both the verdict and, for a mismatch, a piece of the explanation. The rule it pins down is that
 * expectations are met in list order, other events may lie between, and listed parameters must
 * agree while unlisted ones are ignored.
 */
#include "platform/analytics/MatchInOrder.h"

#include <gtest/gtest.h>

#include <cctype>

namespace analytics {
namespace {

Event Sent(std::string name, Params params) {
  return Event{.name = std::move(name), .params = std::move(params), .time = ""};
}

struct MatchCase {
  const char* what;
  std::vector<Expected> expected;
  bool ok;
  const char* whyContains;  // for failures: a piece of the explanation
};

// What the game sends in one level of story one: start, a complete, then the next level's start and fail.
const std::vector<Event> kSent = {
    Sent("level_start_1", {{"level_index", "3"}}),
    Sent("session", {{"kind", "other"}}),
    Sent("level_complete_1", {{"level_index", "3"}, {"extra", "yes"}}),
    Sent("level_start_1", {{"level_index", "4"}}),
    Sent("level_fail_1", {{"level_index", "4"}}),
};

class MatchInOrderTest : public testing::TestWithParam<MatchCase> {};

TEST_P(MatchInOrderTest, FollowsTheExpectationRule) {
  const MatchCase& c = GetParam();
  std::string why;
  EXPECT_EQ(MatchInOrder(kSent, c.expected, &why), c.ok) << c.what << ": " << why;
  if (!c.ok) {
    EXPECT_NE(why.find(c.whyContains), std::string::npos) << c.what << ": " << why;
  }
}

// kSent holds a single level_fail_1, at its end. Expecting it twice therefore uses it up on the
// first expectation and fails on the second, hence "expected event 2 of 2". By contrast
// level_start_1 was sent with index 3 and then 4, so expecting it twice, the second time with
// index 4, succeeds.
INSTANTIATE_TEST_SUITE_P(
    Table, MatchInOrderTest,
    testing::Values(
        MatchCase{"nothing expected", {}, true, ""},
        MatchCase{"in order with others between",
                  {{"level_start_1", {{"level_index", "3"}}}, {"level_fail_1", {{"level_index", "4"}}}},
                  true,
                  ""},
        MatchCase{"extra parameters in the sent event are fine",
                  {{"level_complete_1", {{"level_index", "3"}}}},
                  true,
                  ""},
        MatchCase{"no parameters listed matches any", {{"level_complete_1", {}}}, true, ""},
        MatchCase{"the same name twice uses two sent events",
                  {{"level_start_1", {}}, {"level_start_1", {{"level_index", "4"}}}},
                  true,
                  ""},
        MatchCase{"earliest fit does not hide a later order",
                  {{"level_start_1", {{"level_index", "4"}}}, {"level_fail_1", {}}},
                  true,
                  ""},
        MatchCase{"wrong order",
                  {{"level_complete_1", {{"level_index", "3"}}}, {"level_start_1", {{"level_index", "3"}}}},
                  false,
                  "wrong order"},
        MatchCase{"one sent event cannot match twice",
                  {{"level_fail_1", {}}, {"level_fail_1", {}}},
                  false,
                  "expected event 2 of 2"},
        MatchCase{"wrong parameter value",
                  {{"level_complete_1", {{"level_index", "4"}}}},
                  false,
                  "level_index is \"3\" instead of \"4\""},
        MatchCase{"missing parameter",
                  {{"level_fail_1", {{"level_index", "4"}, {"reason", "time"}}}},
                  false,
                  "no reason"},
        MatchCase{"never sent", {{"level_complete_2", {}}}, false, "events sent: \"level_start_1\""}),
    [](const testing::TestParamInfo<MatchCase>& param) {
      // Test names in googletest may hold letters, digits and underscores, so "wrong order"
      // becomes wrong_order. Two descriptions that differ just in punctuation would collide, and
      // names within a suite must be unique.
      std::string name;
      for (const char* p = param.param.what; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
      return name;
    });

TEST(ExpectedTest, ReadsTheScenarioFormAndNamesFaults) {
  std::string why;
  const auto ok = Expected::FromJson(
      nlohmann::json::parse(R"({"event": "level_complete_1", "params": {"level_index": "3"}})"), &why);
  ASSERT_TRUE(ok) << why;
  EXPECT_EQ(ok->event, "level_complete_1");
  EXPECT_EQ(ok->params, (Params{{"level_index", "3"}}));
  // Both the params member and the why pointer may be left out.
  EXPECT_TRUE(Expected::FromJson(nlohmann::json::parse(R"({"event": "x"})")));

  // Each text is valid JSON with a single fault in its form, paired with a word the explanation
  // has to mention.
  const std::pair<const char*, const char*> faults[] = {
      {R"({"event": "level_complete_1", "params": {"level_index": 3}})", "level_index"},
      {R"({"params": {}})", "\"event\""},
      {R"({"event": "a", "parms": {}})", "parms"},
      {R"(["level_start_1"])", "object"},
  };
  for (const auto& [text, named] : faults) {
    // Cleared so that text left from the previous case cannot satisfy the search below.
    why.clear();
    EXPECT_FALSE(Expected::FromJson(nlohmann::json::parse(text), &why)) << text;
    EXPECT_NE(why.find(named), std::string::npos) << text << ": " << why;
  }
}

}  // namespace
}  // namespace analytics
