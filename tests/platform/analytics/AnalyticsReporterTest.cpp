/*
 * Checks what Send does with an event: which sinks receive it, in what order, with what time
 * stamp, and how the sent count moves. RecordingSink keeps delivered events in memory so the tests
 * can compare them. The first two tests own their reporter, while the last goes through the shared
 * one behind Reporter() and resets it at the end so that no count carries over into a later test.
 */
#include "platform/analytics/AnalyticsReporter.h"

#include <gtest/gtest.h>

#include <memory>
#include <regex>

#include "platform/analytics/DefaultReporter.h"
#include "platform/analytics/RecordingSink.h"
#include "platform/engine/Log.h"

namespace analytics {
namespace {

TEST(AnalyticsReporterTest, DeliversEventsInOrderToEverySinkWithATimeStamp) {
  AnalyticsReporter reporter;
  auto first = std::make_shared<RecordingSink>();
  auto second = std::make_shared<RecordingSink>();
  reporter.AddSink(first);
  reporter.AddSink(second);
  reporter.Send("level_start_1", {{"level_index", "3"}});
  reporter.Send("level_complete_1", {{"level_index", "3"}});

  const std::vector<Event> events = first->Events();
  // Stops the test here on a wrong count, because the lines below index events[0] and events[1].
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].name, "level_start_1");
  EXPECT_EQ(events[0].params, (Params{{"level_index", "3"}}));
  EXPECT_EQ(events[1].name, "level_complete_1");
  EXPECT_TRUE(std::regex_match(events[0].time, std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)")))
      << events[0].time;
  EXPECT_EQ(second->Events(), events);
  EXPECT_EQ(reporter.SentCount(), 2u);

  reporter.RemoveSink(second.get());
  reporter.Send("level_fail_1", {{"level_index", "3"}});
  EXPECT_EQ(first->Count(), 3u);
  EXPECT_EQ(second->Count(), 2u);
}

TEST(AnalyticsReporterTest, RefusesAnEventWithoutAName) {
  AnalyticsReporter reporter;
  auto sink = std::make_shared<RecordingSink>();
  reporter.AddSink(sink);
  // Taken just before the send, so the one line counted below comes from the refused event.
  const auto mark = engine::Log::Mark();
  reporter.Send("", {{"level_index", "1"}});
  EXPECT_EQ(sink->Count(), 0u);
  EXPECT_EQ(reporter.SentCount(), 0u);
  EXPECT_EQ(engine::Log::LinesSince(mark).size(), 1u);
}

TEST(AnalyticsReporterTest, ResetGivesAFreshDefaultReporterWithoutSinks) {
  auto sink = std::make_shared<RecordingSink>();
  Reporter().AddSink(sink);
  Reporter().Send("level_start_2", {{"level_index", "1"}});
  EXPECT_EQ(sink->Count(), 1u);
  ResetReporter();
  Reporter().Send("level_start_2", {{"level_index", "2"}});
  EXPECT_EQ(sink->Count(), 1u);
  EXPECT_EQ(Reporter().SentCount(), 1u);
  ResetReporter();
}

}  // namespace
}  // namespace analytics
