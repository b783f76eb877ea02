#pragma once
// The process-wide reporter the game's components send through.
//
// It starts with no sink. The program attaches a JsonLinesSink on the data folder's analytics.jsonl at
// start-up, and the headless runner a RecordingSink as well; tests attach what they read.
#include "platform/analytics/AnalyticsReporter.h"

namespace analytics {

// The reporter; created on first use, it lives until the end of the program or the next ResetReporter().
AnalyticsReporter& Reporter();

// Replaces the reporter with a fresh one without sinks (and a zero SentCount()); for tests and the
// runner between scenarios, never while another thread sends. References obtained earlier from Reporter()
// dangle afterwards: callers fetch it at each use rather than keeping it.
void ResetReporter();

}  // namespace analytics
